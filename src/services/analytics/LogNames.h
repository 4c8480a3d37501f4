#pragma once

#include <string_view>

namespace hideout {

/// Names of the app-level analytics events.
struct LOG_APP {
    /// Kept under its old code name; the dashboards already read "first_visit".
    static constexpr std::string_view first_open = "first_visit";
    /// The app was opened.
    static constexpr std::string_view open_game = "open_game";
    /// The app version parameter.
    static constexpr std::string_view version = "version";
};

/// Names of the ad analytics events.
struct LOG_AD {
    /// Interstitial from the pause popup's retry.
    static constexpr std::string_view iad_pause_retry = "iad_pause_retry";
    /// Interstitial from the pause popup's home button.
    static constexpr std::string_view iad_pause_home = "iad_pause_home";
    /// Interstitial after a lost round.
    static constexpr std::string_view iad_game_lose = "iad_game_lose";
    /// Interstitial after a won round.
    static constexpr std::string_view iad_game_win = "iad_game_win";
    /// Interstitial asked for.
    static constexpr std::string_view iad_request = "iad_request";
    /// Interstitial shown.
    static constexpr std::string_view iad_success = "iad_success";
    /// Interstitial not ready (the misspelling is the event's name on the dashboards).
    static constexpr std::string_view iad_not_availiable = "iad_not_availiable";
    /// Rewarded video asked for.
    static constexpr std::string_view rad_request = "rad_request";
    /// Rewarded video watched to the end.
    static constexpr std::string_view rad_complete = "rad_complete";
    /// Rewarded video not ready.
    static constexpr std::string_view rad_not_availiable = "rad_not_availiable";
    /// Interstitial failed; the code name is older than the event.
    static constexpr std::string_view iad_remove = "iad_fail";
    /// Currency-hack video asked for.
    static constexpr std::string_view rad_hack_request = "rad_hack_request";
    /// Currency-hack video watched.
    static constexpr std::string_view rad_hack_complete = "rad_hack_complete";
    /// Currency-hack video failed.
    static constexpr std::string_view rad_hack_fail = "rad_hack_fail";
    /// A level was lost.
    static constexpr std::string_view level_fail = "level_fail";
    /// A level was passed.
    static constexpr std::string_view level_pass = "level_pass";
    /// Home currency video.
    static constexpr std::string_view rad_h_currency = "rad_h_currency";
    /// Home currency video asked for.
    static constexpr std::string_view rad_h_currency_request = "rad_h_currency_request";
    /// Home currency video watched.
    static constexpr std::string_view rad_h_currency_complete = "rad_h_currency_complete";
    /// Home currency video failed.
    static constexpr std::string_view rad_h_currency_fail = "rad_h_currency_fail";
    /// Shop try-me video.
    static constexpr std::string_view rad_shop_try = "rad_shop_try";
    /// Shop try-me video asked for.
    static constexpr std::string_view rad_shop_try_request = "rad_shop_try_request";
    /// Shop try-me video watched.
    static constexpr std::string_view rad_shop_try_complete = "rad_shop_try_complete";
    /// Shop try-me video failed.
    static constexpr std::string_view rad_shop_try_fail = "rad_shop_try_fail";
    /// Shop buy-by-video.
    static constexpr std::string_view rad_shop_buy = "rad_shop_buy";
    /// Shop buy-by-video asked for.
    static constexpr std::string_view rad_shop_buy_request = "rad_shop_buy_request";
    /// Shop buy-by-video watched.
    static constexpr std::string_view rad_shop_buy_complete = "rad_shop_buy_complete";
    /// Shop buy-by-video failed.
    static constexpr std::string_view rad_shop_buy_fail = "rad_shop_buy_fail";
    /// Win-panel collect video.
    static constexpr std::string_view rad_gw_collect = "rad_gw_collect";
    /// Win-panel collect video asked for.
    static constexpr std::string_view rad_gw_collect_request = "rad_gw_collect_request";
    /// Win-panel collect video watched.
    static constexpr std::string_view rad_gw_collect_complete = "rad_gw_collect_complete";
    /// Win-panel collect video failed.
    static constexpr std::string_view rad_gw_collect_fail = "rad_gw_collect_fail";
    /// Win-panel unlock video.
    static constexpr std::string_view rad_gw_unlock = "rad_gw_unlock";
    /// Win-panel unlock video asked for.
    static constexpr std::string_view rad_gw_unlock_request = "rad_gw_unlock_request";
    /// Win-panel unlock video watched.
    static constexpr std::string_view rad_gw_unlock_complete = "rad_gw_unlock_complete";
    /// Win-panel unlock video failed.
    static constexpr std::string_view rad_gw_unlock_fail = "rad_gw_unlock_fail";
    /// Try-a-character video.
    static constexpr std::string_view rad_try_character = "rad_try_character";
    /// Try-a-character video asked for.
    static constexpr std::string_view rad_try_character_request = "rad_try_character_request";
    /// Try-a-character video watched.
    static constexpr std::string_view rad_try_character_complete = "rad_try_character_complete";
    /// Try-a-character video failed.
    static constexpr std::string_view rad_try_character_fail = "rad_try_character_fail";
    /// Revive video asked for.
    static constexpr std::string_view rad_revived_request = "rad_revived_request";
    /// Revive video watched.
    static constexpr std::string_view rad_revived_complete = "rad_revived_complete";
    /// Revive video failed.
    static constexpr std::string_view rad_revived_fail = "rad_revived_fail";
    /// Hint video.
    static constexpr std::string_view rad_hint = "rad_hint";
};

/// Names of the in-game analytics events and parameters.
struct LOG_ONGAME {
    /// Parameter: stage.
    static constexpr std::string_view stage = "stage";
    /// Parameter: the level number.
    static constexpr std::string_view level = "level";
    /// Parameter: a time.
    static constexpr std::string_view time = "time";
    /// Parameter: the hero's id.
    static constexpr std::string_view hero_id = "hero_id";
    /// Parameter: the hero in use.
    static constexpr std::string_view hero_using = "hero_using";
    /// A round is being prepared.
    static constexpr std::string_view game_prepare = "game_prepare";
    /// A round started.
    static constexpr std::string_view game_start = "game_start";
    /// A round was lost.
    static constexpr std::string_view game_over = "game_over";
    /// A round was won.
    static constexpr std::string_view game_clear = "game_clear";
    /// The player was revived.
    static constexpr std::string_view game_revival = "game_revival";
    /// A level was played.
    static constexpr std::string_view game_play_level = "game_play_level";
    /// The tutorial was finished.
    static constexpr std::string_view tutorial_0_complete = "tutorial_0_complete";
    /// A level started.
    static constexpr std::string_view level_start = "level_start";
    /// A level ended.
    static constexpr std::string_view level_end = "level_end";
    /// Level 1 won.
    static constexpr std::string_view level_1_win = "level_1_win";
    /// Level 3 won.
    static constexpr std::string_view level_3_win = "level_3_win";
    /// Level 5 won.
    static constexpr std::string_view level_5_win = "level_5_win";
    /// Level 10 won.
    static constexpr std::string_view level_10_win = "level_10_win";
    /// First rewarded impression.
    static constexpr std::string_view ad_imp_rw_1 = "ad_imp_rw_1";
    /// Third rewarded impression.
    static constexpr std::string_view ad_imp_rw_3 = "ad_imp_rw_3";
    /// Fifth rewarded impression.
    static constexpr std::string_view ad_imp_rw_5 = "ad_imp_rw_5";
    /// Tenth rewarded impression.
    static constexpr std::string_view ad_imp_rw_10 = "ad_imp_rw_10";
    /// First interstitial impression.
    static constexpr std::string_view ad_imp_is_1 = "ad_imp_is_1";
    /// Third interstitial impression.
    static constexpr std::string_view ad_imp_is_3 = "ad_imp_is_3";
    /// Fifth interstitial impression.
    static constexpr std::string_view ad_imp_is_5 = "ad_imp_is_5";
    /// Tenth interstitial impression.
    static constexpr std::string_view ad_imp_is_10 = "ad_imp_is_10";
    /// Full-screen ad: a chance to show one.
    static constexpr std::string_view fs_opportunity = "fs_opportunity";
    /// Full-screen ad: the chance was let go.
    static constexpr std::string_view fs_opportunity_cancelled = "fs_opportunity_cancelled";
    /// Full-screen ad: loading.
    static constexpr std::string_view fs_load = "fs_load";
    /// Full-screen ad: loading failed.
    static constexpr std::string_view fs_load_failed = "fs_load_failed";
    /// Full-screen ad: ready.
    static constexpr std::string_view fs_ready = "fs_ready";
    /// Full-screen ad: not ready.
    static constexpr std::string_view fs_not_ready = "fs_not_ready";
    /// Full-screen ad: showing failed.
    static constexpr std::string_view fs_show_failed = "fs_show_failed";
    /// Full-screen ad: shown.
    static constexpr std::string_view fs_show = "fs_show";
    /// Full-screen ad: closed.
    static constexpr std::string_view fs_closed = "fs_closed";
    /// Full-screen ad: clicked.
    static constexpr std::string_view fs_clicked = "fs_clicked";
    /// Rewarded video: availability checked.
    static constexpr std::string_view rw_check = "rw_check";
    /// Rewarded video: available (spelling kept from the dashboards).
    static constexpr std::string_view rw_avaliable = "rw_avaliable";
    /// Rewarded video: not available.
    static constexpr std::string_view rw_not_avaliable = "rw_not_avaliable";
    /// Rewarded video: showing or loading failed.
    static constexpr std::string_view rw_show_load_failed = "rw_show_load_failed";
    /// Rewarded video: opened.
    static constexpr std::string_view rw_opened = "rw_opened";
    /// Rewarded video: closed.
    static constexpr std::string_view rw_closed = "rw_closed";
    /// Parameter: an outcome.
    static constexpr std::string_view result = "result";
    /// Parameter: where in the game.
    static constexpr std::string_view location = "location";
    /// Parameter: why.
    static constexpr std::string_view reason = "reason";
    /// Parameter: an error.
    static constexpr std::string_view error = "error";
    /// Value: a win.
    static constexpr std::string_view win = "win";
    /// Value: a loss.
    static constexpr std::string_view loss = "loss";
    /// Parameter: time waited; the dashboards take it in lower case.
    static constexpr std::string_view waitTime = "waittime";
    /// Location: the lose popup.
    static constexpr std::string_view GameLosePopup = "GameLosePopup";
    /// Location: the win popup.
    static constexpr std::string_view GameWinPopup = "GameWinPopup";
    /// Location: the pause popup.
    static constexpr std::string_view PausePopup = "PausePopup";
    /// Location: the entry scene.
    static constexpr std::string_view InitScene = "InitScene";
    /// Location: the home screen.
    static constexpr std::string_view HomeScene = "HomeScene";
    /// Location: a level scene.
    static constexpr std::string_view GameScene = "GameScene";
    /// Location: the in-game shop.
    static constexpr std::string_view InGameShopPopUp = "InGameShopPopUp";
    /// The first round ever was started.
    static constexpr std::string_view firstplay = "firstplay";
    /// Value of typegame: the player hides.
    static constexpr std::string_view hide = "hide";
    /// Value of typegame: the player seeks.
    static constexpr std::string_view seek = "seek";
    /// Parameter: the player's role in the round.
    static constexpr std::string_view typegame = "typegame";
    /// A later round was started.
    static constexpr std::string_view playgame = "playgame";
    /// The round was lost.
    static constexpr std::string_view faillv = "faillv";
    /// The level was restarted.
    static constexpr std::string_view restart = "restart";
    /// The player was revived.
    static constexpr std::string_view revive = "revive";
    /// The skip-level offer was pressed.
    static constexpr std::string_view skip = "skip";
    /// The walk-through-walls offer was pressed.
    static constexpr std::string_view ignoredWallEnd = "ignoredWallEnd";
    /// The extra-time offer was pressed.
    static constexpr std::string_view extraTimeEnd = "extraTimeEnd";

    // Attribution tokens. The game sends none of these; they sit here so that the tokens of
    // the attribution dashboard live beside the events they stand for. The values are
    // placeholders we picked ourselves (six lower-case letters and digits); replace each
    // with the token the dashboard issues before anything starts sending them.

    /// Attribution token of tutorial_0_complete (placeholder).
    static constexpr std::string_view token_tutorial_0_complete = "tut0c1";
    /// Attribution token of level_1_win (placeholder).
    static constexpr std::string_view token_level_1_win = "lvw001";
    /// Attribution token of level_3_win (placeholder).
    static constexpr std::string_view token_level_3_win = "lvw003";
    /// Attribution token of level_5_win (placeholder).
    static constexpr std::string_view token_level_5_win = "lvw005";
    /// Attribution token of level_10_win (placeholder).
    static constexpr std::string_view token_level_10_win = "lvw010";
    /// Attribution token of ad_imp_rw_1 (placeholder).
    static constexpr std::string_view token_ad_imp_rw_1 = "adrw01";
    /// Attribution token of ad_imp_rw_3 (placeholder).
    static constexpr std::string_view token_ad_imp_rw_3 = "adrw03";
    /// Attribution token of ad_imp_rw_5 (placeholder).
    static constexpr std::string_view token_ad_imp_rw_5 = "adrw05";
    /// Attribution token of ad_imp_rw_10 (placeholder).
    static constexpr std::string_view token_ad_imp_rw_10 = "adrw10";
    /// Attribution token of ad_imp_is_1 (placeholder).
    static constexpr std::string_view token_ad_imp_is_1 = "adis01";
    /// Attribution token of ad_imp_is_3 (placeholder).
    static constexpr std::string_view token_ad_imp_is_3 = "adis03";
    /// Attribution token of ad_imp_is_5 (placeholder).
    static constexpr std::string_view token_ad_imp_is_5 = "adis05";
    /// Attribution token of ad_imp_is_10 (placeholder).
    static constexpr std::string_view token_ad_imp_is_10 = "adis10";
};

}  // namespace hideout
