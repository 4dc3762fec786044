#pragma once
// The version-0 steps between the save root and the live game: the player record and the
// currency amounts.
#include "data/extensions/DateTimeExtension.h"
#include "data/saving/ISaveContextVer0.h"
#include "data/saving/SaveStrategies.h"

#include <functional>
#include <string>

namespace SaveLoad {

class PlayerSaverVer0 : public Kestra::SaveLoad::ISaveStrategy<SaveRootVer0, ISaveContextVer0> {
public:
    // `now` gives the time of the save (the clock's, unless a test fixes it).
    explicit PlayerSaverVer0(std::function<Kestra::DateTime()> now = Kestra::DateTimeExtension::UtcNow);

    void Save(int32_t version, SaveRootVer0& saveRoot, ISaveContextVer0& context) override;

    // "M/d/yyyy hh:mm": no leading zeros on month and day, the hour on the 12-hour clock.
    static std::string FormatSaveTime(Kestra::DateTime moment);

private:
    std::function<Kestra::DateTime()> _now;
};

class PlayerLoaderVer0 : public Kestra::SaveLoad::ILoadStrategy<SaveRootVer0, ISaveContextVer0> {
public:
    void Load(int32_t version, SaveRootVer0& saveRoot, ISaveContextVer0& context, bool firstLoad) override;
};

}  // namespace SaveLoad
