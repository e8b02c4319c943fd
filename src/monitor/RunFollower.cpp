// The places a running command may have reached, moved on by each byte of its output.
#include "monitor/RunFollower.h"

#include "simulator/BoardScreen.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace monitor {

bool RunFollower::reads(Bytes bytes, std::uint8_t one, std::uint8_t c) {
  const bool digit = c >= '0' && c <= '9';
  switch (bytes) {
    case Bytes::One: return c == one;
    case Bytes::Number: return digit || c == '-';
    case Bytes::Spaced: return digit || c == '-' || c == ' ';
    case Bytes::Hex: return digit || (c >= 'A' && c <= 'F');
    case Bytes::Binary: return c == '0' || c == '1';
    case Bytes::Any: return true;
    case Bytes::Text: return c >= 32 && c != 127;  // what an INPUT's prompt ends with
  }
  return false;
}

RunFollower::Bytes RunFollower::bytesOf(Piece::Class cls) {
  constexpr Bytes kBytes[] = {Bytes::Number, Bytes::Spaced, Bytes::Hex, Bytes::Binary, Bytes::Any};  // by class
  return kBytes[std::min<std::size_t>(std::size_t(cls), std::size(kBytes) - 1)];
}

int RunFollower::add(const Node& node) {
  mG->nodes.push_back(node);
  return int(mG->nodes.size()) - 1;
}

int RunFollower::pass() { return add(Node{}); }

int RunFollower::guard(Node node, const Errors& errors, bool boundary, std::int64_t line) {
  node.errors = errors;
  node.boundary = boundary;
  if (errors.may != 0) node.report = reports(errors.may, line);
  if (boundary) node.reportBreak = reports(errors.may | report::kBreak, line);
  return add(node);
}

int RunFollower::byte(Bytes bytes, std::uint8_t one, bool loop) {
  return add(Node{.kind = Node::Kind::Byte, .bytes = bytes, .one = one, .loop = loop});
}

int RunFollower::place(Node::Kind kind) { return add(Node{.kind = kind}); }

int RunFollower::link(int from, int to) {
  Node& n = mG->nodes[std::size_t(from)];
  if (n.kind == Node::Kind::Pass) n.jumps.push_back(to);
  else n.next = to;
  return to;
}

int RunFollower::text(int from, std::string_view bytes) {
  for (const char c : bytes) from = link(from, byte(Bytes::One, std::uint8_t(c)));
  return from;
}

void RunFollower::buildEnds() {
  using Kind = Node::Kind;
  mG->end = place(Kind::End);
  mG->reset = place(Kind::Reset);
  mG->directOk = place(Kind::DirectOk);
  mG->promptStart = pass();
  const int lf = text(text(mG->promptStart, std::string_view(ov::kPromptLine, sizeof ov::kPromptLine - 2)), "\n");
  mG->nodes[std::size_t(lf)].ends = true;
  link(lf, place(Kind::PromptDone));
  mG->reportDone = place(Kind::ReportDone);
  mG->reportTrees.clear();
  for (std::size_t n = std::size_t(mG->promptStart); n < mG->nodes.size(); ++n) mG->nodes[n].own = true;
}

// A report: its message, then (in a program's line) " in " and the line's number, then the line
// feed that ends the report's first line. The messages make a tree of places, so that one place
// reads the first byte of any report.
int RunFollower::reports(Reports mask, std::int64_t line) {
  line = std::max<std::int64_t>(line, -2);
  const std::int64_t form = line < 0 ? line : 0;  // the line typed, any line, a program's line
  const auto key = std::make_pair(mask, form);
  for (const auto& [k, start] : mG->reportTrees)
    if (k == key) return start;
  using Kind = Node::Kind;
  const int start = place(Kind::Branch);
  // The line feed that ends the first line.
  const auto lastLineFeed = [this](int from) {
    const int lf = text(from, "\n");
    mG->nodes[std::size_t(lf)].ends = true;
    link(lf, mG->reportDone);
  };
  int number = -1;  // the line's number, after " in "
  if (form != -1) {
    number = byte(Bytes::Number, 0, true);
    lastLineFeed(number);
  }
  const std::string_view messages(ov::kBoardMessages, sizeof ov::kBoardMessages - 1);
  int bit = 0;
  for (std::size_t at = 1; at < messages.size(); ++bit) {
    const std::string_view message(messages.data() + at);
    at += message.size() + 1;
    if ((mask & (1u << bit)) == 0) continue;
    int node = start;
    for (std::size_t i = 0; i < message.size(); ++i) {
      const auto c = std::uint8_t(message[i]);
      const auto& branches = mG->nodes[std::size_t(node)].branches;
      const auto found = std::find_if(branches.begin(), branches.end(), [c](const auto& b) { return b.first == c; });
      if (found != branches.end()) {
        node = found->second;
        continue;
      }
      const int to = i + 1 < message.size() ? place(Kind::Branch) : pass();
      mG->nodes[std::size_t(node)].branches.emplace_back(c, to);
      node = to;
    }
    if (form != 0) lastLineFeed(node);  // a statement of the line typed names no line
    if (number >= 0) link(text(node, " in "), number);
  }
  mG->reportTrees.emplace_back(key, start);
  for (std::size_t n = std::size_t(start); n < mG->nodes.size(); ++n) mG->nodes[n].own = true;
  return start;
}

void RunFollower::buildUnknown() {
  // Any byte. An INPUT may wait after its own prompt "?", or after any text on an open line (a
  // prompt text), though there only for keys typed while it waits.
  mG->unknown = guard(Node{}, {report::kErrors}, true, -2);
  link(mG->unknown, mG->end);
  link(link(mG->unknown, byte(Bytes::Any)), mG->unknown);
  for (const bool question : {true, false}) {
    const int prompt = question ? byte(Bytes::One, '?') : byte(Bytes::Text);
    const int asks = pass();
    const Node answer{.kind = Node::Kind::Answer, .anyKeys = question};
    link(mG->unknown, prompt);
    link(prompt, asks);
    link(asks, mG->unknown);
    link(link(asks, guard(answer, {}, true, -2)), mG->unknown);
  }
}

int RunFollower::writes(int at, const std::vector<Piece>& pieces, std::int64_t line) {
  int skipFrom = -1, skipLeft = 0;
  for (const Piece& p : pieces) {
    switch (p.kind) {
      case Piece::Kind::Text: at = text(at, p.text); break;
      case Piece::Kind::Run:
        if (p.cls == Piece::Class::Number) {  // one digit at least
          at = link(at, byte(Bytes::Number, 0, true));
        } else {
          const int from = link(at, pass()), after = pass();
          link(link(from, byte(bytesOf(p.cls), 0, true)), after);
          at = link(from, after);
        }
        break;
      case Piece::Kind::Byte: at = link(at, byte(bytesOf(p.cls))); break;
      case Piece::Kind::Skip:
        at = skipFrom = link(at, pass());
        skipLeft = p.count + 1;  // counted down below, this piece included
        break;
      case Piece::Kind::Check: at = link(at, guard(Node{}, p.errors, false, line)); break;
      case Piece::Kind::Answer:  // the break key ends the wait
        at = link(at, guard(Node{.kind = Node::Kind::Answer}, {}, true, line));
        break;
    }
    if (skipLeft > 0 && --skipLeft == 0) {
      const int after = link(at, pass());
      link(skipFrom, after);
      at = after;
    }
  }
  return at;
}

void RunFollower::build(const std::vector<Statement>& line, const TypedProgram& program) {
  buildEnds();
  buildUnknown();
  const int end = mG->end;

  // The statements: the program's lines in order, then the line typed. Each has a place where
  // it starts and one where it is done, linked by what it writes.
  struct Item {
    const Statement* s;
    int line;  // index in the program's lines; -1 for the line typed
    int start, done;
  };
  std::vector<Item> items;
  std::vector<int> lineFirst;  // per program line, its first item
  std::vector<std::int64_t> numbers;
  const auto addItems = [&](const std::vector<Statement>& statements, int lineIndex, std::int64_t number) {
    for (const Statement& s : statements) {
      Node start;
      start.takesKeys = s.takesKeys;
      start.waits = s.waits;
      if (s.kind == Statement::Kind::Ok) start.quiet = std::int8_t(s.quiet < 0 ? 2 : s.quiet);
      const int startNode = guard(start, s.errors, true, number);
      // The break key stops it after it too.
      items.push_back({&s, lineIndex, startNode, guard(Node{}, {}, true, number)});
    }
  };
  for (const auto& [number, statements] : program.lines()) {
    if (statements.empty()) continue;
    lineFirst.push_back(int(items.size()));
    numbers.push_back(number);
    addItems(statements, int(lineFirst.size()) - 1, number);
  }
  const int directFirst = int(items.size());
  addItems(line, -1, -1);
  if (items.size() == std::size_t(directFirst)) {  // nothing runs: the prompt comes at once
    mG->start = end;
    return;
  }
  mG->start = items[std::size_t(directFirst)].start;

  const auto lineStart = [&](std::size_t index) {
    return index < lineFirst.size() ? items[std::size_t(lineFirst[index])].start : end;
  };
  // A program the monitor has not seen a line of runs where the program would.
  const int programStart = !lineFirst.empty() ? lineStart(0) : program.whole() ? end : mG->unknown;
  const auto nextLine = [&](const Item& it) { return it.line < 0 ? end : lineStart(std::size_t(it.line) + 1); };
  const auto next = [&](std::size_t i) {
    const Item& it = items[i];
    return i + 1 < items.size() && items[i + 1].line == it.line ? items[i + 1].start : nextLine(it);
  };
  const auto everyLine = [&](int from) {
    for (std::size_t l = 0; l < lineFirst.size(); ++l) link(from, lineStart(l));
  };
  // A NEXT goes back to the FOR it closes in the text (the loops of a program nest); one that
  // closes none, to any.
  std::vector<int> afterGosub, afterFor;
  std::vector<std::vector<int>> loopOf(items.size());
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i == std::size_t(directFirst)) open.clear();
    const Statement::Kind kind = items[i].s->kind;
    if (kind == Statement::Kind::Gosub) afterGosub.push_back(next(i));
    if (kind == Statement::Kind::For) {
      afterFor.push_back(next(i));
      open.push_back(i);
    }
    if (kind == Statement::Kind::Next && !open.empty()) {
      loopOf[i].push_back(next(open.back()));
      open.pop_back();
    }
  }

  for (std::size_t i = 0; i < items.size(); ++i) {
    const Item& it = items[i];
    const Statement& s = *it.s;
    // What it writes, from its start to where it is done.
    link(writes(it.start, s.writes, it.line < 0 ? -1 : numbers[std::size_t(it.line)]), it.done);

    // Where it goes on.
    const int done = it.done;
    switch (s.kind) {
      case Statement::Kind::Plain:
      case Statement::Kind::For: link(done, next(i)); break;
      case Statement::Kind::If:
        link(done, next(i));
        for (std::size_t e = i + 1; e < items.size() && items[e].line == it.line; ++e)
          if (items[e].s->kind == Statement::Kind::Else) link(done, next(e));
        link(done, nextLine(it));
        break;
      case Statement::Kind::Else: link(done, nextLine(it)); break;
      case Statement::Kind::Goto:
      case Statement::Kind::Gosub:
        if (s.target < 0) {
          everyLine(done);
        } else {
          bool found = false;
          for (std::size_t l = 0; l < numbers.size(); ++l)
            if (numbers[l] == s.target) {
              link(done, lineStart(l));
              found = true;
            }
          // A line never seen typed may be there when the program is not known whole.
          if (!found && !program.whole()) link(done, mG->unknown);
        }
        break;
      case Statement::Kind::Return:
        for (const int back : afterGosub) link(done, back);
        break;
      case Statement::Kind::Next:
        link(done, next(i));
        for (const int loop : loopOf[i].empty() ? afterFor : loopOf[i]) link(done, loop);
        break;
      case Statement::Kind::End: link(done, end); break;
      case Statement::Kind::Reset: link(done, mG->reset); break;
      case Statement::Kind::Ok: link(done, it.line < 0 ? mG->directOk : next(i)); break;
      case Statement::Kind::Run: link(done, programStart); break;
      case Statement::Kind::RunLoaded: link(done, mG->unknown); break;
      case Statement::Kind::Cont:
        everyLine(done);
        link(done, end);
        break;
    }
  }
}

void RunFollower::markTakers() {
  const std::size_t count = mG->nodes.size();
  const auto nextOf = [this](std::size_t n) {
    const Node& node = mG->nodes[n];
    std::vector<int> out(node.jumps);
    for (const auto& branch : node.branches) out.push_back(branch.second);
    if (node.next >= 0) out.push_back(node.next);
    return out;
  };
  std::vector<std::vector<int>> to(count), from(count);
  for (std::size_t n = 0; n < count; ++n) {
    to[n] = nextOf(n);
    for (const int j : to[n]) from[std::size_t(j)].push_back(int(n));
  }
  // The marked places and every place reached from them along edges (to: after them, from:
  // before them).
  const auto closure = [count](std::vector<bool> marked, const std::vector<std::vector<int>>& edges) {
    std::vector<int> work;
    for (std::size_t n = 0; n < count; ++n)
      if (marked[n]) work.push_back(int(n));
    while (!work.empty()) {
      const int n = work.back();
      work.pop_back();
      for (const int e : edges[std::size_t(n)])
        if (!marked[std::size_t(e)]) {
          marked[std::size_t(e)] = true;
          work.push_back(e);
        }
    }
    return marked;
  };
  // Late: places on a loop or after one, or after a statement that waits (an INPUT too). Only
  // the places that lead to a statement that takes keys tell it: each is on a loop where it
  // reaches itself.
  std::vector<bool> takers(count, false), late(count, false), lateTakers(count, false);
  for (std::size_t n = 0; n < count; ++n) {
    takers[n] = mG->nodes[n].takesKeys;
    late[n] = mG->nodes[n].waits || mG->nodes[n].kind == Node::Kind::Answer;
  }
  mG->reachesTaker = closure(takers, from);
  for (std::size_t n = 0; n < count; ++n) {
    if (!mG->reachesTaker[n] || late[n]) continue;
    std::vector<bool> after(count, false);
    for (const int e : to[n]) after[std::size_t(e)] = true;
    late[n] = closure(std::move(after), to)[n];
  }
  late = closure(late, to);
  for (std::size_t n = 0; n < count; ++n) lateTakers[n] = takers[n] && late[n];
  mG->reachesLateTaker = closure(lateTakers, from);
  std::vector<bool> unseen(count, false);
  unseen[std::size_t(mG->unknown)] = true;
  mG->reachesUnseen = closure(unseen, from);
}

RunFollower::Step RunFollower::start(const std::vector<Statement>& line, const TypedProgram& program, bool quiet) {
  mG = std::make_shared<Graph>();
  build(line, program);
  markTakers();
  mG->reach.assign(mG->nodes.size() * 4, Reach{});
  mG->seen.assign(mG->nodes.size() * 2, 0);
  return restart(quiet);
}

RunFollower::Step RunFollower::restart(bool quiet) {
  mRunning = true;
  mBreakKey = false;
  mQuietAtStart = quiet;
  mWork.assign(1, {mG->start, quiet});
  return settled();
}

void RunFollower::stop() {
  mRunning = mMayHaveEnded = false;
  mPlaces.clear();
  mTakerAhead = mLateTakerAhead = mUnseenAhead = false;
}

const RunFollower::Reach& RunFollower::reach(Place from) {
  Reach& r = mG->reach[std::size_t(from.node) * 4 + (from.quiet ? 1 : 0) + (mBreakKey ? 2 : 0)];
  if (r.known) return r;
  r.known = true;
  // Every place from here without a byte; nextRound() marks those already taken.
  const std::uint32_t round = nextRound();
  std::vector<Place> work{from};
  while (!work.empty()) {
    const Place p = work.back();
    work.pop_back();
    if (p.node < 0) continue;
    std::uint32_t& seen = mG->seen[std::size_t(p.node) * 2 + (p.quiet ? 1 : 0)];
    if (seen == round) continue;
    seen = round;
    const Node& n = mG->nodes[std::size_t(p.node)];
    if (mG->reachesTaker[std::size_t(p.node)]) r.takerAhead = true;
    if (mG->reachesLateTaker[std::size_t(p.node)]) r.lateTakerAhead = true;
    if (mG->reachesUnseen[std::size_t(p.node)]) r.unseenAhead = true;
    if (p.node == mG->unknown && !p.quiet) r.unseen = true;
    // The board reports an error, or in the quiet mode ends the command without a word: after
    // the break key at the next statement, else where an error may come.
    const bool broken = n.boundary && mBreakKey;
    if (p.quiet) {
      if (broken) r.broken = true;
      else if (n.errors.may != 0) r.quietError = true;
    } else if (broken) {
      work.push_back({n.reportBreak, false});
    } else if (n.errors.may != 0) {
      work.push_back({n.report, false});
    }
    switch (n.kind) {
      case Node::Kind::Pass:
        for (const int j : n.jumps) {
          if (n.quiet < 0) {
            work.push_back({j, p.quiet});
            continue;
          }
          if (n.quiet != 1) work.push_back({j, false});
          if (n.quiet != 0) work.push_back({j, true});
        }
        break;
      case Node::Kind::Byte:
      case Node::Kind::Branch:
      case Node::Kind::Answer: r.places.push_back(p); break;
      case Node::Kind::End:
        if (!p.quiet) {
          work.push_back({mG->promptStart, false});
          break;
        }
        r.finished = true;
        break;
      case Node::Kind::Reset:
      case Node::Kind::DirectOk:
        r.ended = true;
        r.quietEnd = r.quietEnd || p.quiet;
        r.dropped = r.dropped || n.kind == Node::Kind::DirectOk;
        break;
      case Node::Kind::PromptDone: r.prompt = true; break;
      case Node::Kind::ReportDone: r.report = true; break;
    }
  }
  return r;
}

std::uint32_t RunFollower::nextRound() {
  if (++mG->round == 0) {
    std::fill(mG->seen.begin(), mG->seen.end(), 0);
    mG->round = 1;
  }
  return mG->round;
}

RunFollower::Step RunFollower::settle() {
  mPlaces.clear();
  Reach all;
  for (const Place& from : mWork) {
    if (from.node < 0) continue;
    const Reach& r = reach(from);
    for (bool Reach::*f : {&Reach::prompt, &Reach::report, &Reach::broken, &Reach::quietError, &Reach::finished,
                           &Reach::unseen, &Reach::ended, &Reach::quietEnd, &Reach::dropped, &Reach::takerAhead,
                           &Reach::lateTakerAhead, &Reach::unseenAhead})
      all.*f = all.*f || r.*f;
    mPlaces.insert(mPlaces.end(), r.places.begin(), r.places.end());
  }
  // The same place reached twice reads the next byte once.
  const std::uint32_t round = nextRound();
  std::size_t kept = 0;
  for (const Place& p : mPlaces) {
    std::uint32_t& seen = mG->seen[std::size_t(p.node) * 2 + (p.quiet ? 1 : 0)];
    if (seen == round) continue;
    seen = round;
    mPlaces[kept++] = p;
  }
  mPlaces.resize(kept);
  mTakerAhead = all.takerAhead;
  mLateTakerAhead = all.lateTakerAhead;
  mUnseenAhead = all.unseenAhead;
  if (all.prompt) return Step::Prompt;
  if (all.report) return Step::Report;
  // In the quiet mode the command has ended without a word where it can write nothing more: it
  // finished, or it can go nowhere but into an error (a RETURN without its GOSUB); and after the
  // break key. An end it was written to make wins over an error that may have happened.
  const bool silent = all.broken || (mPlaces.empty() && all.quietError);
  if (all.finished && mPlaces.empty()) all.ended = all.quietEnd = true;
  // Where it may also write on, it may have ended without a word or not: it finished where it
  // may write more (a listing), an error may have ended it in the quiet mode, or a program never
  // seen may have switched the quiet mode on and ended. Only what follows tells, and how it ended
  // decides what became of the keys waiting.
  mMayHaveEnded = !all.ended && !silent && (all.finished || all.quietError || all.unseen);
  mMayHaveFinished = all.finished;
  mUnseenNow = all.unseen;
  if (all.ended || silent) {
    // An end the command was written to make wins over an error that may have happened.
    mQuietAfter = all.ended ? all.quietEnd : true;
    mKeysDropped = !all.ended || all.dropped;  // after an error the board drops the keys
    return Step::Silent;
  }
  return Step::Running;
}

RunFollower::Step RunFollower::endWithoutAWord(bool afterALine, bool loud) {
  if (!mRunning) return Step::Running;
  // Where it may have finished in the quiet mode, the keys wait for the line editor; a program
  // never seen that ended after a line it wrote is taken to have finished so too. Else an error
  // ended it and the board dropped them. The quiet mode holds on (a program never seen switched
  // it on to end so); where the command cannot have ended so as it was read, it is as it was.
  mQuietAfter = (mMayHaveEnded && !(loud && mUnseenNow)) || mQuietAtStart;
  mKeysDropped = !(mMayHaveEnded && (mMayHaveFinished || (afterALine && mUnseenNow)));
  mRunning = false;
  return Step::Silent;
}

RunFollower::Step RunFollower::endInTheQuietMode() {
  mQuietAfter = true;
  mKeysDropped = false;
  mRunning = false;
  return Step::Silent;
}

// The places that read c next, into work (when given); whether any does.
bool RunFollower::read(std::uint8_t c, bool answered, std::vector<Place>* work) const {
  bool any = false;
  const auto to = [&](Place p) {
    any = true;
    if (work) work->push_back(p);
  };
  for (const Place& p : mPlaces) {
    const Node& n = mG->nodes[std::size_t(p.node)];
    if (n.kind == Node::Kind::Byte && !answered && reads(n.bytes, n.one, c)) {
      to({n.next, p.quiet});
      if (n.loop) to(p);
    } else if (n.kind == Node::Kind::Branch && !answered) {
      for (const auto& [b, next] : n.branches)
        if (b == c) to({next, p.quiet});
    } else if (n.kind == Node::Kind::Answer && answered && c == '\n') {
      to({n.next, p.quiet});
    }
  }
  return any;
}

bool RunFollower::fits(std::uint8_t c, bool answered) const { return mRunning && read(c, answered, nullptr); }

bool RunFollower::leftOnlyItsEnd() const {
  const auto own = [this](const Place& p) { return mG->nodes[std::size_t(p.node)].own; };
  return mRunning && !mPlaces.empty() && std::all_of(mPlaces.begin(), mPlaces.end(), own);
}

RunFollower::Step RunFollower::output(std::uint8_t c, bool answered) {
  mStrayed = false;
  if (!mRunning) return Step::Running;
  const auto read = [&] {
    mWork.clear();
    return this->read(c, answered, &mWork);
  };
  if (!read()) {
    // Nothing read here writes this: a program the monitor has not seen runs.
    mStrayed = true;
    mWork.assign(1, {mG->unknown, mQuietAtStart});
    settle();
    read();
  }
  return settled();
}

RunFollower::Ask RunFollower::mayAsk() const {
  Ask ask = Ask::No;
  if (!mRunning) return ask;
  for (const Place& p : mPlaces) {
    const Node& n = mG->nodes[std::size_t(p.node)];
    if (n.kind == Node::Kind::Answer) ask = n.anyKeys ? Ask::AnyKeys : std::max(ask, Ask::KeysTypedHere);
  }
  return ask;
}

std::size_t RunFollower::reportStart(std::string_view line) {
  const auto endsWith = [](std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
  };
  const std::string_view block(ov::kBoardMessages, sizeof ov::kBoardMessages - 1);
  for (std::size_t at = 1; at < block.size();) {
    const std::string_view message(block.data() + at);
    at += message.size() + 1;
    if (endsWith(line, message)) return line.size() - message.size();
    const std::string marked = std::string(message) + " in ";
    const std::size_t found = line.rfind(marked);
    if (found == std::string_view::npos) continue;
    const std::string_view number = line.substr(found + marked.size());
    if (!number.empty() && std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return found;
  }
  return line.size();
}

bool RunFollower::endsAt(std::uint8_t c) const {
  if (!mRunning) return false;
  for (const Place& p : mPlaces) {
    const Node& n = mG->nodes[std::size_t(p.node)];
    if (n.ends && reads(n.bytes, n.one, c)) return true;
  }
  return false;
}

bool RunFollower::quiet() const {
  return mRunning && !mPlaces.empty() && std::ranges::all_of(mPlaces, &Place::quiet);
}

bool RunFollower::mayTakeKeys(bool ordered) const { return mRunning && (ordered ? mLateTakerAhead : mTakerAhead); }

RunFollower::Step RunFollower::breakKey() {
  if (mBreakKey || !mRunning) return Step::Running;
  mBreakKey = true;  // where the command may be now also leads to the break key's report
  return settled();
}

}  // namespace monitor
