// Orvane_App program slots: ten files on disk that SAVE, LOAD, LRUN and FILES use.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ov {

constexpr std::size_t PATH_SIZE = 4096;

// Path of slot n (0-9) in out, the folder chain created when missing. False when no safe
// folder can be had or the path does not fit.
bool ov_get_flash_path(int n, char* out, std::size_t size);
// Reads up to size bytes of slot n into buf (the rest zeroed) and trims after the last 0 byte;
// the count up to that byte, or -1 (bad slot, no file). setfile makes n the current file.
int OVB_load(int n, uint8_t* buf, int size, int setfile);
// Writes the program to slot n beside-and-rename; false on any failure (the old slot stays).
bool ov_save_slot(int n, const uint8_t* data, int len);

// Test hook: the next slot writes fail after the temporary file is written.
inline bool g_slot_write_fails = false;

void command_save();
void command_load(bool run);
void command_files();

}  // namespace ov
