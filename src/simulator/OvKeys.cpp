// Orvane_App keyboard: the 256-byte key ring between the standard-input reader and the
// interpreter.
#include "simulator/OvKeys.h"

#include "simulator/BoardScreen.h"

#include "simulator/OvProtocol.h"
#include "simulator/OvState.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <pthread.h>

namespace ov {

namespace {

uint8_t g_key_ring[256];
int g_key_head = 0;  // next write
int g_key_tail = 0;  // next read
std::mutex g_key_mutex;
std::condition_variable g_key_arrived;  // a key or the end of input: wakes an idle line editor
uint8_t g_input_started = 0;

}  // namespace

// The reader only queues bytes and raises flags: it never touches interpreter state, so the
// interpreter needs no lock except around the ring, and a break is noticed at the next safe
// point (between statements, inside waits) instead of interrupting a statement halfway.
void ov_stdin_thread() {
  for (;;) {
    uint8_t c;
    if (g_hooks.read(&c, 1) != 1) {
      {
        std::lock_guard<std::mutex> lock(g_key_mutex);
        g_brk.fetch_or(BRK_EOF);
      }
      g_key_arrived.notify_one();
      return;
    }
    if (c == 27) g_brk.fetch_or(BRK_KEY);
    key_push(keyboard_key(c));
  }
}

void key_start_reader() {
  if (g_input_started) return;
  g_input_started = 1;
  // Without a reader (creation failed) the board simply has no keyboard.
  pthread_t tid;
  if (pthread_create(&tid, nullptr, [](void*) -> void* { ov_stdin_thread(); return nullptr; }, nullptr) == 0)
    pthread_detach(tid);
}

void key_push(uint8_t c) {
  {
    std::lock_guard<std::mutex> lock(g_key_mutex);
    const int next = (g_key_head + 1) & 255;
    if (next == g_key_tail) return;
    g_key_ring[g_key_head] = c;
    g_key_head = next;
  }
  g_key_arrived.notify_one();
}

int key_getKey_idle() {
  if (g.mode != Mode::Interactive || !g_input_started) return key_getKey();
  out_flush();
  // The board polls for a key every millisecond and steps the random generator each time. An
  // idle desktop process should not wake a thousand times a second: it sleeps until a key
  // arrives and then makes up the steps of the polls it skipped.
  const auto start = std::chrono::steady_clock::now();
  {
    std::unique_lock<std::mutex> lock(g_key_mutex);
    g_key_arrived.wait_for(lock, std::chrono::seconds(1),
                           [] { return g_key_head != g_key_tail || (g_brk.load() & BRK_EOF); });
  }
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  for (long long i = 0; i < ms.count(); ++i) rnd_step();
  std::lock_guard<std::mutex> lock(g_key_mutex);
  if (g_key_head == g_key_tail) return -1;
  const int c = g_key_ring[g_key_tail];
  g_key_tail = (g_key_tail + 1) & 255;
  return c;
}

int key_getKey() {
  if (g.mode != Mode::Interactive) return proto_getKey();
  {
    std::lock_guard<std::mutex> lock(g_key_mutex);
    if (g_key_head != g_key_tail) {
      const int c = g_key_ring[g_key_tail];
      g_key_tail = (g_key_tail + 1) & 255;
      return c;
    }
  }
  out_flush();
  g_hooks.sleep_us(1000);
  return -1;
}

void key_clear() {
  *mem(A_KEYBUF) = 0;
  std::lock_guard<std::mutex> lock(g_key_mutex);
  g_key_head = g_key_tail = 0;
}

}  // namespace ov
