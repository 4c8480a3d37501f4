/*
 * Keeps popup names as compile-time C strings, so that callers pass a constant, as
 * ExitOnBackKey::Back does with EXITPOPUP, rather than retype the text. A misspelt constant fails
 * to compile, but an edited text still compiles and simply leads to another template path. These
 * are plain char pointers, so == compares addresses; compare the characters instead.
 */
#pragma once

namespace hideout {

/// The popup names of the app framework; the template of a name is "Popups/" + name.
struct CONFIG_POPUP {
    static constexpr const char* Shop_Popup = "ShopPopup";
    static constexpr const char* RATEUS = "RateUsPopup";
    static constexpr const char* Setting_Popup = "SettingPopup";
    static constexpr const char* DailyGift_Popup = "DailyGiftPopup";
    static constexpr const char* FreeGift_Popup = "FreeGiftPopup";
    static constexpr const char* Pause_Popup = "PausePopup";
    static constexpr const char* Message_Popup = "MessagePopup";
    static constexpr const char* TutorialFinishPopup = "TutorialFinishPopup";
    static constexpr const char* OnGamePickItem_Popup = "OnGamePickItemPopup";
    static constexpr const char* Continue_Popup = "ContinuePopup";
    static constexpr const char* BossReward_Popup = "BossRewardPopup";
    static constexpr const char* UnlockCharacter_Popup = "UnlockCharacterPopup";
    static constexpr const char* TripleMoney_Popup = "TripleMoneyPopup";
    static constexpr const char* Update_Popup = "UpdatePopup";
    static constexpr const char* NeedCurrency_Popup = "NeedCurrencyPopup";
    // The "Popup" ending is not a rule, so copy the text and don't derive it: this one gives
    // "Popups/LanguageSelection".
    static constexpr const char* LANGUAGESELECTION = "LanguageSelection";
    static constexpr const char* TIPS = "Tips";
    static constexpr const char* FREEVIDEO = "FreeVideo";
    static constexpr const char* CREDIT = "Credit";
    static constexpr const char* FORCEUPDATE = "ForceUpdate";
    static constexpr const char* CHARACTERLIST = "CharacterList";
    static constexpr const char* DEVINFO = "DevInfo";
    static constexpr const char* ACHIEVEMENTS = "Achievements";
    static constexpr const char* MOREFILTER = "MoreFilter";
    static constexpr const char* SONGDETAILS = "SongDetails";
    static constexpr const char* PERMISSIONNEEDED = "PermissionNeeded";
    static constexpr const char* LEADERBOARD = "LeaderBoard";
    // Small u in "Popup", unlike "ExitPopUp" or "GachaPopUp"; the two spellings are different
    // strings.
    static constexpr const char* SMALLMESSAGEPOPUP = "SmallMessagePopup";
    // ExitOnBackKey::Back uses this name only when ExitPopUp::instance() returns null; otherwise
    // it closes or reactivates the question already there.
    static constexpr const char* EXITPOPUP = "ExitPopUp";
    /// A yes/no question before something that cannot be taken back.
    static constexpr const char* QUESTIONPOPUP = "QuestionPopUp";
    static constexpr const char* VIPGIFT = "VipGift";
    static constexpr const char* GACHAPOPUP = "GachaPopUp";
    // Separate from RATEUS, whose text is "RateUsPopup", so the two lead to different templates.
    static constexpr const char* RATEUSNEW = "RateUsNew";

    /// Shown by nothing.
    static constexpr const char* SuggestInternet = "Turn on the network for a better experience!";
};

}  // namespace hideout
