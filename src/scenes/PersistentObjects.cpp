#include "scenes/PersistentObjects.h"

#include "economy/DataManager.h"
#include "economy/GlobalConfig.h"
#include "economy/Settings.h"
#include "framework/audio/MusicPlayer.h"
#include "framework/singleton/DontDestroy.h"
#include "framework/ui/NoticeBar.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/core/Core.h"
#include "platform/ui/Ui.h"
#include "round/RunHistory.h"
#include "scenes/CatalogFile.h"
#include "scenes/ChildObject.h"
#include "scenes/UiKit.h"
#include "services/analytics/AnalyticHelper.h"
#include "services/analytics/AnalyticsInitialize.h"
#include "services/analytics/AppEventsInit.h"
#include "world/ItemIcons.h"
#include "world/SoundManager.h"

namespace hideout {

namespace {
// Returns the component rather than the object; callers reach the object through gameObject() when
// they need to add to it.
template <class T>
T& Survivor(const char* name) {
    GameObject& object = GameObject::Create(name);
    T& component = object.AddComponent<T>();
    object.AddComponent<DontDestroy>();
    return component;
}

AudioSource& Channel(GameObject& owner, const std::string& name, bool loop = false) {
    AudioSource& source = Child(owner, name).AddComponent<AudioSource>();
    source.loop = loop;
    return source;
}

// Clips are named, not made: they are synthesized when first played, so the entry scene's
// first frame does not wait for them.
void BuildSoundManager() {
    SoundManager& sound = Survivor<SoundManager>("SoundManager");
    GameObject& owner = sound.gameObject();
    // The general channels are named from Channel0 to kChannels - 1. The footstep source below is
    // kept out of this list because it loops and holds one fixed clip.
    for (int i = 0; i < SoundManager::kChannels; ++i) {
        sound.chanels.emplace_back(Channel(owner, "Channel" + std::to_string(i)));
    }
    // Short enough to make now; the footstep channel carries its own clip.
    AudioSource& steps = Channel(owner, "FootStep", true);
    steps.clip = ClipLibrary::Get("FootstepLoop");
    sound.footStepChannel = &steps;
    sound.buttonClick = ClipAsset("ButtonClick");
    sound.sfxJump = ClipAsset("Jump");
    sound.sfxGameWin = ClipAsset("Win");
    sound.sfxGameSupWin = ClipAsset("SuperWin");
    sound.sfxGameLose = ClipAsset("Lose");
    sound.sfxFootStep = ClipAsset("FootstepLoop");
    sound.sfxCoinClaim = ClipAsset("Coin");
}

void BuildMusicPlayer() {
    MusicPlayer& music = Survivor<MusicPlayer>("MusicPlayer");
    GameObject& owner = music.gameObject();
    // Two looping sources let a main track and a supplementary one, such as the Halloween pair,
    // sound together.
    music.audioSource = &Channel(owner, "Music", true);
    music.audioSourceSupp = &Channel(owner, "MusicSupp", true);
    music.musicHome = ClipAsset("Music0");
    music.musicGame = ClipAsset("Music1");
    music.musicGameBoss = ClipAsset("Music2");
    music.musicHomeHalloween = ClipAsset("MusicHalloween");
    music.musicHomeHalloweenSupp = ClipAsset("MusicHalloweenSupp");
    // The switch is handed over as a pointer, so the music follows the same sound setting as the
    // effects without a copy of it that could go stale.
    music.soundSwitch = &SoundManager::SoundIsOn;
}
// The catalogue as authored in data/catalog.json; the icons are painted from the same looks.
void BuildGlobalConfig() {
    const CatalogData& catalogue = ShippedCatalog();
    GlobalConfig& config = Survivor<GlobalConfig>("GlobalConfig");
    config.percentBonusRewardPerGame = catalogue.percentBonusRewardPerGame;
    config.skinItems = catalogue.skins;
    config.hatItems = catalogue.hats;
    config.petItems = catalogue.pets;
    config.emojiItems = catalogue.emojis;
    // This comes last because it is given the config itself, whose item lists have to be filled by
    // then.
    ItemIcons::RegisterAll(config);
}
}  // namespace

void BuildPersistentObjects() {
    // The player's text size and motion hold from the first frame of every scene.
    settings::Apply();
    DataManager& data = Survivor<DataManager>("DataManager");
    data.userData = &data.gameObject().AddComponent<UserData>();
    data.globalData = &data.gameObject().AddComponent<GlobalData>();
    BuildGlobalConfig();
    Survivor<AnalyticsInitialize>("AnalyticsInitialize");
    Survivor<AppEventsInit>("AppEventsInit");
    Survivor<AnalyticHelper>("AnalyticHelper");
    Survivor<RunHistory>("RunHistory");
    BuildSoundManager();
    BuildMusicPlayer();

    // Its own canvas, drawn over every level's, and never in the way of a tap.
    NoticeBar& notice = Survivor<NoticeBar>("NoticeBar");
    GameObject& bar = notice.gameObject();
    bar.AddComponent<Canvas>().SetSortingOrder(100);
    bar.AddComponent<RectTransform>();
    notice.label = &UiKit::Label(bar, "Text", "", Vector2(0.5f, 1.0f), Vector2(0.0f, -6.0f), 40.0f,
                                 Vector2(1040.0f, 100.0f));
    notice.label->SetColor(Vector4(1.0f, 0.35f, 0.3f, 1.0f));
}

}  // namespace hideout
