#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "SessionFixture.h"
#include "engine/core/GameObject.h"
#include "hero/Hero.h"
#include "match/Match.h"

namespace vornith::matchtest {

// The hero template in code: the parts every match test looks at, and what fnMore adds before the hero wakes and
// looks its parts up. With a body the hero stands on the hero layer in a capsule that sight rays, areas and
// triggers meet (the world needs physics).
engine::GameObject* BuildTestHero(engine::Scene& kScene, engine::GameObject* pParent, bool bBody,
                                  const std::function<void(engine::GameObject& kRoot)>& fnMore = {});

// A logged-in headless client (client 7, "Merlin", a priest) in a scene that holds the arena and the hero template,
// built in code with the names the scene files use:
//   Enviroment/ArenaRuins  spawns Blue/0 (1.25, 0, -3.5), Blue/1 (2, 0, 1), Red/0 (-1, 0, -1), bare 0 (5, 0, 5) and
//                          1 (6, 0, 6); no Red/1
//   Enviroment/ArenaFlags  spawns Blue/0 (10, 0, 10), Red/0 (-10, 0, -10); both flag bases with their two looks
//   Stage, OffgameEnv, OffgameCamera, IngameCamera, CenterFlag, TargetMarker
// The peer plays the server; the PANG clock is kept fresh on every frame, as a server answering pings would.
class MatchTest : public sessiontest::SessionTest {
protected:
    static constexpr int CLIENT_ID = 7;

    void SetUp() override;
    // The arena and the hero template; in code unless a test builds them otherwise.
    virtual void BuildScene();
    // The centre flag and both flag bases of ArenaFlags as the maps ship them: sphere triggers on the obstacle layer
    // at chest height, the bases at (0, 0, -12) for Blue and (0, 0, 12) for Red.
    void AddFlagZones();

    void LoginAsMerlin();
    // One frame, with the connection kept alive.
    void Frame();
    // Frames worth fSeconds of unscaled time.
    void Frames(float fSeconds);
    // Sends one packet and steps until pred holds.
    bool SendAndStepUntil(std::string_view strPacket, const std::function<bool()>& pred);
    // Steps until everything the peer sent before has been handled (messages are handled in arrival order).
    void Sync();
    // Sends MATCH_START and steps until the local hero plays.
    void StartMatch(std::string_view strPacket);

    // Texts the client wrote whose code is cCode, in order.
    std::vector<std::string> Sent(char cCode) const;
    // Waits (without stepping) until at least iCount texts of that code have arrived.
    bool WaitForSent(char cCode, size_t iCount, std::chrono::milliseconds kWait = std::chrono::seconds(5)) const;

    Match& TheMatch() { return m_pManager->TheMatch(); }
    Hero& Player() { return *m_pManager->ThePlayerHero(); }
    engine::GameObject* Node(std::string_view strPath) { return m_pWorld->scene().Find(strPath); }
    bool Active(std::string_view strPath) {
        const engine::GameObject* node = Node(strPath);
        return node && node->activeSelf();
    }
    std::vector<Hero*> Heroes();

private:
    engine::GameObject& Place(std::string_view strPath, engine::Vector3 kAt = {});

    int m_iSync = 0;
};

}  // namespace vornith::matchtest
