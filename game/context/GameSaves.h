#pragma once
// What the game context needs of its save manager: load the player's record into the context at
// start-up and write it when progression says so. Kept narrow so the context does not depend on
// how saves are stored.
#include "game/context/PlayerData.h"

#include <functional>
#include <optional>

namespace Game {

class IGameSaves {
public:
    virtual ~IGameSaves() = default;
    // The saved record, or none for a new player.
    virtual std::optional<PlayerData> Load() = 0;
    // False when the record could not be written (the reason is logged).
    virtual bool Save(const PlayerData& player) = 0;
};

// Keeps the record for the life of the process only.
class MemoryGameSaves final : public IGameSaves {
public:
    std::optional<PlayerData> Load() override { return _saved; }
    bool Save(const PlayerData& player) override {
        _saved = player;
        return true;
    }

private:
    std::optional<PlayerData> _saved;
};

}  // namespace Game
