/*
 * Records each signal published while a log is alive, stamped with the host's frame and time, so
 * that tests can query them in publication order by channel and arguments.
 */
#include "tests/support/channel_log.h"

#include <cassert>

#include "game/flow/signal_trace.h"
#include "host/core/time.h"

namespace test_support {

ChannelLog::ChannelLog() {
  assert(!active_ && "one ChannelLog at a time: it is the trace writer");
  active_ = this;
  game::SignalTrace::SetWriter(&ChannelLog::Write);
}

ChannelLog::~ChannelLog() {
  // The writer goes first: Write dereferences active_, which must not be null while publications
  // can still arrive.
  game::SignalTrace::SetWriter(nullptr);
  active_ = nullptr;
}

void ChannelLog::Write(std::string_view channel, std::string_view argsJson) {
  // The views are copied into strings, so an entry doesn't depend on the publisher's buffers.
  active_->entries_.push_back(
      Publication{host::Time::frameCount(), host::Time::time(), std::string(channel), std::string(argsJson)});
}

std::vector<std::string> ChannelLog::Lines() const {
  std::vector<std::string> out;
  for (const Publication& p : entries_) out.push_back(p.Line());
  return out;
}

std::vector<std::string> ChannelLog::Lines(std::string_view channel) const {
  std::vector<std::string> out;
  for (const Publication& p : entries_)
    if (p.channel == channel) out.push_back(p.Line());
  return out;
}

int ChannelLog::Count(std::string_view channel) const {
  int n = 0;
  for (const Publication& p : entries_) n += p.channel == channel ? 1 : 0;
  return n;
}

// Arguments must match the JSON text exactly, spacing included; the earliest match is returned,
// pointing into this log's own entries.
const Publication* ChannelLog::Find(std::string_view channel, std::string_view args) const {
  for (const Publication& p : entries_)
    if (p.channel == channel && p.args == args) return &p;
  return nullptr;
}

}  // namespace test_support
