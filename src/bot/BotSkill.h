#pragma once

namespace hideout {

/// How well the built-in bot plays. Skilled takes in the whole screen (seeking, the dust and
/// prints within a portrait screen's reach; hiding, the seeker wherever it is, by the arrow at
/// the edge) and reacts at once; a novice plays as a first-time player does (see AutoplayBot.cpp
/// for what that means in numbers).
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
