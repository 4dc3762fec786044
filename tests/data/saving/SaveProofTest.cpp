// The proofs that no fault loses a save: every single file-system call of Save and of Load failed
// or cut by a power cut, and every bit flip and truncation of a save file.
#include "tests/common/Damage.h"
#include "tests/data/saving/SaveTestContext.h"

#include <gtest/gtest.h>

#include <cerrno>

using Engine::LogLevel;
using Testing::GameState;

namespace {

// DiskStaysFull: every write from that call on fails, as on a disk that has filled up.
enum class Fault { Io, DiskFull, DiskStaysFull, PowerCut };
constexpr Fault everyFault[] = {Fault::Io, Fault::DiskFull, Fault::DiskStaysFull, Fault::PowerCut};

class SaveProofTest : public Testing::SaveFixture {
protected:
    void Inject(Fault fault, int call) {
        disk.ResetFaults();
        if (fault == Fault::PowerCut)
            disk.CutPowerAt(call);
        else if (fault == Fault::DiskStaysFull)
            disk.FailWritesFrom(call, ENOSPC);
        else
            disk.FailAt(call, fault == Fault::Io ? EIO : ENOSPC);
    }
    // Runs the faulted operation; a power cut ends the run, and the disk keeps what was synced.
    // The number of calls it made.
    template <class Operation>
    int RunFaulted(Operation operation) {
        try {
            operation();
        } catch (const Testing::PowerCut&) {
            int calls = disk.Calls();
            disk.Reboot();
            return calls;
        }
        int calls = disk.Calls();
        disk.ResetFaults();
        return calls;
    }
    // Runs `attempt(fault, call)` on a fresh disk for every fault at every call, up to the first
    // call that the attempt's operation no longer reaches (it returns how many calls it made).
    template <class Attempt>
    void ForEveryFaultAtEveryCall(Attempt attempt) {
        for (Fault fault : everyFault) {
            for (int call = 1;; ++call) {
                SCOPED_TRACE("fault " + std::to_string(static_cast<int>(fault)) + " at call " + std::to_string(call));
                disk = Testing::FaultyFileSystem();
                if (attempt(fault, call) < call) break;
            }
        }
    }
    void EveryCallOfALoad(bool delivered);
    // The game after a load goes on: one level further, the same coins.
    GameState PlayOn() {
        GameState state = context.state;
        TestPlayerFromLoad(state);
        context.Play(state.player->CurrentLevelId + 1, state.coins);
        return context.state;
    }
    static void TestPlayerFromLoad(GameState& state) {
        if (!state.player) state.player = Testing::TestPlayer{};  // the game's default record
    }
};

// Written at once and on the writer thread (where a power cut reaches the delivery).
TEST_F(SaveProofTest, EveryCallOfASaveCanFailOrLoseThePowerAndTheSaveBeforeOrAfterLoads) {
    for (bool background : {false, true}) {
        SCOPED_TRACE(background ? "in the background" : "at once");
        ForEveryFaultAtEveryCall([&](Fault fault, int call) {
            GameState before = SaveState(1, 10);
            Inject(fault, call);
            context.Play(2, 20);
            GameState after = context.state;
            int calls = RunFaulted([&] {
                if (!background) return manager.Save();
                manager.SaveInBackground({});
                manager.FinishBackgroundSaves();
            });
            GameState loaded = LoadAfterRestart();
            EXPECT_TRUE(loaded == before || loaded == after);
            if (call > calls) {
                EXPECT_EQ(loaded, after) << "no fault: the save stands";
            }
            return calls;
        });
    }
}

// A leftover recovery snapshot makes the load roll back; a delivered save makes it move files
// around. Whatever call fails, the game that goes on and saves keeps a saved state, never a new
// player's.
TEST_F(SaveProofTest, EveryCallOfALoadCanFailOrLoseThePowerAndNoSavedStateIsLost) {
    for (bool delivered : {false, true}) {
        SCOPED_TRACE(delivered ? "a delivered save" : "an interrupted save");
        EveryCallOfALoad(delivered);
    }
}

void SaveProofTest::EveryCallOfALoad(bool delivered) {
    ForEveryFaultAtEveryCall([&](Fault fault, int call) {
        GameState first = SaveState(1, 10);
        store.Copy("Save0", "Snapshot");
        GameState second = SaveState(2, 20);
        store.Move("Snapshot", delivered ? "Save0-new" : "Save0-Recovery");

        context.Restart();
        Kestra::SaveLoad::ConvertibleSaveManager run(nullptr, store);
        run.AddSaveLoadStrategy(std::make_unique<SaveLoad::GameSaverVer0>(context, store),
                                std::make_unique<SaveLoad::GameLoaderVer0>(context, store));
        Inject(fault, call);
        bool powerCut = false;
        int calls = RunFaulted([&] {
            try {
                run.Load();
            } catch (const Testing::PowerCut&) {
                powerCut = true;
                throw;
            }
        });
        // A state played on from one that was never saved (a new player's) is no saved state.
        std::vector<GameState> saved{first, second};
        if (!powerCut) {
            GameState loaded = context.state;
            bool read = loaded == first || loaded == second;
            EXPECT_TRUE(read || !loaded.player);
            GameState played = PlayOn();
            if (read) saved.push_back(played);
            run.Save();
        }
        GameState next = LoadAfterRestart();
        EXPECT_NE(std::find(saved.begin(), saved.end(), next), saved.end())
            << "level " << (next.player ? next.player->CurrentLevelId : -1) << ", coins " << next.coins;
        if (call > calls) {
            EXPECT_EQ(next, saved.back()) << "no fault: the game played on and saved";
        }
        return calls;
    });
}

TEST_F(SaveProofTest, EveryBitFlipAndTruncationOfASaveFileIsDetected) {
    GameState first = SaveState(1, 150);
    const std::string firstBytes = *File("Save0");
    GameState second = SaveState(2, 20);
    const std::string secondBytes = *File("Save0");

    struct Case {
        const char* name;
        bool withSnapshot;  // a save was cut short: the snapshot holds the first state
    };
    for (const Case& c : {Case{"the only copy", false}, Case{"the recovery snapshot", true}}) {
        const std::string& good = c.withSnapshot ? firstBytes : secondBytes;
        auto check = [&](const std::string& damaged, const std::string& what) {
            SCOPED_TRACE(std::string(c.name) + ", " + what);
            Testing::FaultyFileSystem fresh;
            disk = fresh;
            disk.Put("/saves/Save0", c.withSnapshot ? secondBytes : damaged);
            if (c.withSnapshot) disk.Put("/saves/Save0-Recovery", damaged);
            log.Clear();
            GameState loaded = LoadAfterRestart();
            EXPECT_EQ(log.Count(LogLevel::Error), 1u);
            if (c.withSnapshot) {
                EXPECT_EQ(loaded, second) << "the live file is whole";
                EXPECT_EQ(File("Save0-Recovery-corrupt"), damaged);
            } else {
                EXPECT_EQ(loaded.player, (Testing::TestPlayer{.Sound = true, .Vibration = true}));
                EXPECT_EQ(File("Save0-corrupt"), damaged) << "the damaged file is kept, never deleted";
                EXPECT_FALSE(File("Save0"));
            }
        };
        Testing::ForEveryDamage(good, check);
    }
}

TEST_F(SaveProofTest, ADamagedSaveIsKeptAsideUnderAFreeNameAndTheNewGameSaves) {
    disk.Put("/saves/Save0", "damaged");
    disk.Put("/saves/Save0-corrupt", "damaged before");
    LoadAfterRestart();
    EXPECT_EQ(File("Save0-corrupt"), "damaged before");
    EXPECT_EQ(File("Save0-corrupt-2"), "damaged");
    GameState played = SaveState(1, 5);
    EXPECT_EQ(LoadAfterRestart(), played);
}

}  // namespace
