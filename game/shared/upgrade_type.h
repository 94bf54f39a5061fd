// UpgradeType: the kind of an armor part (the loot an enemy drops and the part it dresses).
// Stored and traced as a 32-bit value; EnumName gives the enumerator as written.
#pragma once

#include <cstdint>

enum class UpgradeType : std::int32_t { head = 0, leg = 1, hand = 2, body = 3 };

constexpr const char* EnumName(UpgradeType v) {
  switch (v) {
    case UpgradeType::head: return "head";
    case UpgradeType::leg: return "leg";
    case UpgradeType::hand: return "hand";
    case UpgradeType::body: return "body";
  }
  return "(invalid UpgradeType)";
}
