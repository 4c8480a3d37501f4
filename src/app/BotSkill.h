#pragma once

namespace hideout {

/// How well the built-in bot plays. Skilled sees the whole arena and reacts at once; a novice
/// plays as a first-time player does (see AutoplayBot.cpp for what that means in numbers).
enum class BotSkill { Skilled, Novice };

/// The skill's word on the command line and in the tools' reports.
constexpr const char* SkillName(BotSkill skill) {
    return skill == BotSkill::Novice ? "novice" : "skilled";
}

/// The skill a tool plays beside the one asked for, to compare the two.
constexpr BotSkill OtherSkill(BotSkill skill) {
    return skill == BotSkill::Novice ? BotSkill::Skilled : BotSkill::Novice;
}

}  // namespace hideout
