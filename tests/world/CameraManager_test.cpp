/*
 * Checks how CameraManager brings a shot to the front: a call lifts that shot's virtual camera one
 * above the highest priority, and for some shots also aims it at the player. The rig is a parent
 * with five named children, each holding a virtual camera. A test has to call Build first, since
 * it creates the player and the rig and sets the pointers that the checks use.
 */
#include "world/CameraManager.h"

#include <gtest/gtest.h>

#include "platform/render/VirtualCamera.h"
#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

class CameraManagerTest : public HeadlessFixture {
protected:
    // The rig with its five shots at `priority`, and a player to track.
    void Build(int priority) {
        player = &GameObject::Create("Player");
        player->SetTag("Player");
        GameObject& rig = GameObject::Create("CameraManager");
        director = &rig.AddComponent<CameraManager>();
        for (const char* name :
             {"ClosePlayer", "Far", "PlayerSeek", "PlayerSkin", "PlayerClosest"}) {
            GameObject& o = GameObject::Create(name);
            o.transform().SetParent(&rig.transform(), false);
            o.AddComponent<VirtualCamera>().SetPriority(priority);
        }
        Step();
    }
    // Finds the shot by its path under the rig. The name must be one that Build created, as the
    // result is dereferenced directly.
    VirtualCamera& Shot(const char* name) {
        return *GameObject::Find(std::string("CameraManager/") + name)
                    ->GetComponent<VirtualCamera>();
    }

    GameObject* player = nullptr;
    CameraManager* director = nullptr;
};

TEST_F(CameraManagerTest, EachCallPutsItsShotOneAboveTheTopEvenFromNegativePriorities) {
    Build(-5);
    // The shots all sit at -5, yet the top is reported as 0, so the first call yields 1 and not
    // -4.
    EXPECT_EQ(director->GetBiggestCameraPriority(), 0);
    director->LookAtFar();
    EXPECT_EQ(Shot("Far").priority(), 1);
    director->LookAtFar();
    EXPECT_EQ(Shot("Far").priority(), 2);
    director->LookAtPlayerSeek();
    EXPECT_EQ(Shot("PlayerSeek").priority(), 3);
    // An inactive shot does not count towards the top.
    Shot("PlayerSeek").gameObject().SetActive(false);
    // PlayerSeek holds 3 but is switched off, which leaves Far's 2 as the highest.
    EXPECT_EQ(director->GetBiggestCameraPriority(), 2);
}

TEST_F(CameraManagerTest, OnlyTheThreePlayerShotsAreAimedAtThePlayer) {
    Build(0);
    struct Case {
        void (CameraManager::*call)();
        const char* shot;
        bool tracks;
    };
    const Case cases[] = {{&CameraManager::LookAtClosePlayer, "ClosePlayer", true},
                          {&CameraManager::LookAtPlayerSeek, "PlayerSeek", true},
                          {&CameraManager::LookAtPlayerClosest, "PlayerClosest", true},
                          {&CameraManager::LookAtFar, "Far", false},
                          {&CameraManager::LookAtPlayerSkin, "PlayerSkin", false}};
    CameraManager& shots = *director;
    const Transform* playerTransform = &player->transform();
    for (const Case& c : cases) {
        (shots.*c.call)();
        VirtualCamera& shot = Shot(c.shot);
        // Earlier rows have already raised their shots, so the top climbs with each row: from 0,
        // the five calls reach 1, 2, 3, 4 and 5.
        EXPECT_EQ(shot.priority(), shots.GetBiggestCameraPriority()) << c.shot;
        // Build sets no targets, so null shows that the call did not aim this shot.
        const Transform* expected = c.tracks ? playerTransform : nullptr;
        EXPECT_EQ(shot.follow.Get(), expected) << c.shot;
        EXPECT_EQ(shot.lookAt.Get(), expected) << c.shot;
    }
}

}  // namespace
}  // namespace hideout::test
