// ChannelLog: records every static-channel publication while it lives, in publication order,
// as the trace sees it: the frame, the game time, the channel's name and its arguments as
// JSON. One log at a time (it is the trace writer while alive). Nested publications appear
// in the order they began, so an outer channel comes before what its handlers publish.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace test_support {

struct Publication {
  long long frame = 0;
  double time = 0.0;
  std::string channel;
  std::string args;  // a JSON array: [] or ["MainMenuScreen"] or [true]

  /// "Channel[args]", e.g. "Level::finishState[true]".
  std::string Line() const { return channel + args; }
};

class ChannelLog {
 public:
  ChannelLog();
  ~ChannelLog();
  ChannelLog(const ChannelLog&) = delete;
  ChannelLog& operator=(const ChannelLog&) = delete;

  const std::vector<Publication>& all() const { return entries_; }
  /// Every publication as "Channel[args]", in order.
  std::vector<std::string> Lines() const;
  /// The publications of one channel, as "Channel[args]".
  std::vector<std::string> Lines(std::string_view channel) const;
  int Count(std::string_view channel) const;
  /// The first publication of this channel with these arguments, or null.
  const Publication* Find(std::string_view channel, std::string_view args) const;
  void Clear() { entries_.clear(); }

 private:
  static void Write(std::string_view channel, std::string_view argsJson);
  static inline ChannelLog* active_ = nullptr;
  std::vector<Publication> entries_;
};

}  // namespace test_support
