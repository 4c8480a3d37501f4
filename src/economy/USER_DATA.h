#pragma once

#include <string_view>

namespace hideout {

class GameObject;

/// The game's shared literals: storage keys, object tags, animation state names, layers and
/// the character names. Other code quotes these rather than retyping the texts.
class USER_DATA {
public:
    USER_DATA() = delete;

    // Storage keys and key prefixes.

    /// Key of UserData::UnlockReward.
    static constexpr std::string_view UnlockReward = "User_Data_UnlockReward";
    /// A key that holds nothing: the balance lives under "Token" (see stored::Balance).
    static constexpr std::string_view Currency = "User_Data_Currency";
    /// Key of UserData::CurrentLevel.
    static constexpr std::string_view CurrentLevel = "User_Data_CurrentLevel";
    /// Key of UserData::ClearedLevel.
    static constexpr std::string_view ClearedLevel = "User_Data_ClearedLevel";
    /// Id of the skin in use.
    static constexpr std::string_view UsedSkin = "User_Data_UsedSkin";
    /// Id of the hat in use.
    static constexpr std::string_view UsedHat = "User_Data_UsedHat";
    /// Id of the pet in use.
    static constexpr std::string_view UsedPet = "User_Data_UsedPet";
    /// Id of the emoji in use.
    static constexpr std::string_view UsedEmoji = "User_Data_UsedEmoji";
    /// Prefix of the per-item watched-video counter keys.
    static constexpr std::string_view NumberVideoADS = "NumberVideoADS";
    /// Key of UserData::TimeSawReward.
    static constexpr std::string_view TimeSawAds = "TimeSawAds";
    /// Key of UserData::TimeBlade.
    static constexpr std::string_view TimeBlade = "TimeBlade";
    /// Key of UserData::TimeSuggestJumpHead.
    static constexpr std::string_view TimeSuggestJumpHead = "TimeSuggestJumpHead";
    /// Key of UserData::NumberRewardAds.
    static constexpr std::string_view NumberRewardAds = "NumberRewardAds";
    /// Key of UserData::NumberRewardIS.
    static constexpr std::string_view NumberRewardIS = "NumberRewardIS";
    /// Key of UserData::IsHalloweenMode.
    static constexpr std::string_view HalloweenMode = "HalloweenMode";
    /// Key of UserData::IsFirstPlay.
    static constexpr std::string_view FirstPlay = "FirstPlay";
    /// Key of UserData::Tuto1.
    static constexpr std::string_view Tuto1 = "Tuto1";
    /// Key of UserData::Tuto2.
    static constexpr std::string_view Tuto2 = "Tuto2";
    /// Key of UserData::TutoTriangle.
    static constexpr std::string_view TutoTriangle = "TutoTriangle";

    /// Tween id of the shop's shaking try-me icon (not a storage key).
    static constexpr std::string_view IdDGTryMeSkinShop = "User_Data_ShakeSkinShop";

    // Object tags.

    /// Tag "BackGround".
    static constexpr std::string_view TagBackGround = "BackGround";
    /// Tag "Enemy".
    static constexpr std::string_view TagEnemy = "Enemy";
    /// Tag "Collector".
    static constexpr std::string_view TagCollector = "Collector";
    /// Tag "CheckCurrency".
    static constexpr std::string_view TagCheckCurrency = "CheckCurrency";
    /// Tag "Player": the player's character.
    static constexpr std::string_view TagPlayer = "Player";
    /// Tag "Box".
    static constexpr std::string_view TagBox = "Box";
    /// Tag "Wall".
    static constexpr std::string_view TagWall = "Wall";
    /// Tag "Border".
    static constexpr std::string_view TagBorder = "Border";
    /// Tag "Tuto".
    static constexpr std::string_view TagTuto = "Tuto";
    /// Tag "Signal".
    static constexpr std::string_view TagSignal = "Signal";

    // Animation state names of the character models.

    /// State "Run".
    static constexpr std::string_view AnimModelRun = "Run";
    /// State "Push".
    static constexpr std::string_view AnimModelPush = "Push";
    /// State "JumpCatch".
    static constexpr std::string_view AnimModeJumpCatch = "JumpCatch";
    /// State "Loser".
    static constexpr std::string_view AnimModelLoser = "Loser";
    /// State "Jump".
    static constexpr std::string_view AnimModelJump = "Jump";
    /// State "Victory".
    static constexpr std::string_view AnimModelVictory = "Victory";
    /// State "Idle".
    static constexpr std::string_view AnimModelIdle = "Idle";
    /// State "LeftFoot".
    static constexpr std::string_view AnimModelLeftFoot = "LeftFoot";
    /// State "RightFoot".
    static constexpr std::string_view AnimModelRightFoot = "RightFoot";
    /// State "JumpStartAtt".
    static constexpr std::string_view AnimJumpStartAtt = "JumpStartAtt";
    /// State "Death".
    static constexpr std::string_view AnimDeath = "Death";
    /// State "ChangeSkin".
    static constexpr std::string_view AnimChangeSkin = "ChangeSkin";
    /// Prefix of the angry emoji's state: followed by the emoji id in decimal.
    static constexpr std::string_view AnimAngryEmoji = "Angry_";
    /// Prefix of the sad emoji's state, of the same form.
    static constexpr std::string_view AnimSadEmoji = "Sad_";
    /// State "Drain".
    static constexpr std::string_view AnimDrain = "Drain";

    // Other texts.

    /// Put before a gained amount.
    static constexpr std::string_view SymbolPrefixAdd = "+";
    /// Put after a percentage.
    static constexpr std::string_view PrefixPercent = "%";
    /// Notice when a boss cannot be drained.
    static constexpr std::string_view NotifyDrainBoss = "Can't use this Boss";
    /// Name of the partner's physics object.
    static constexpr std::string_view NamePartnerPhysic = "PartnerPhysic";

    // Layers.

    /// The default layer.
    static constexpr int layerDefault = 0;
    /// The tutorial layer (the same number the AI hiders use).
    static constexpr int layerTuto = 9;

    /// The AI characters' name tags, comma-separated: 91 entries, 88 distinct ("Eric",
    /// "Matthew" and "Althea" twice, so they come up twice as often).
    static constexpr std::string_view Name =
        "Henry,Harry,Maximus,Robert,Titus,Albert,Frederick,Stephen,Eric,Roy,Raymond,Flynn,Kieran,"
        "Lloyd,Bellamy,Andrew,Marcus,Richard,Elias,Charles,Alexander,Brian,Arnold,Chad,William,"
        "Harvey,Daniel,Jacob,John,Abraham,Jonathan,Samuel,Matthew,Gabriel,Raphael,Michael,Edward,"
        "Victor,Samson,Eric,Alex,Beckham,Ethan,Matthew,Liam,Bella,Caily,Ella,Ellen,Ellie,Lillie,"
        "Linda,Miyuki,Miyeon,Mei,Naava,Naomi,Nelly,Nomi,Rachel,Venus,Tazanna,Rosaleen,Diana,"
        "Celine,Yashita,Fawziya,Yashashree,Victoria,Daisy,Aboli,Violet,Juhi,Zahra,Scarlett,Ai,"
        "Davina,Shirina,Althea,Althea,Anagha,Charlotte,Norah,Kate,Faye,Evelyn,Anne,Avery,Diva,"
        "Kelly,Whitney";

    /// Gives `go` and every object below it, inactive ones included, the layer `layerNumber`.
    static void SetLayerRecursively(GameObject& go, int layerNumber);
};

}  // namespace hideout
