// The level scripts played from every checkpoint through every option, against stand-in host
// objects, and the names they use held against the content: their texts in the localization
// sheet in both languages, their sounds, animations and outfits.
#include "data/sheet/RSDAsset.h"
#include "data/texts/LocalizationData.h"
#include "data/texts/LocalizationService.h"
#include "data/texts/TextTypes.h"
#include "engine/audio/AudioKit.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonJson.h"
#include "tests/game/content/ContentFixture.h"
#include "tests/game/content/LevelScriptProbe.h"
#include "tests/game/content/TemplateInspection.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

struct Level {
    std::string address;
    std::vector<Testing::LevelScriptProbe> runs;  // PlayById(1), PlayById(2), ...
};

class LevelScriptTest : public Testing::ContentFixture {
protected:
    // GoogleTest calls this once, before the first test of the suite, so the row types are
    // registered before any test here reads the localization sheet.
    static void SetUpTestSuite() { Kestra::Localization::RegisterTextTypes(); }

    // Every level of the catalogue, played from each checkpoint it announces.
    std::vector<Level> Levels() {
        std::vector<Level> levels;
        for (const CatalogEntry& entry : file.entries) {
            if (std::find(entry.labels.begin(), entry.labels.end(), "levels") == entry.labels.end()) continue;
            Level level{entry.address, {}};
            const std::string script = Text(entry.address);
            // The run from checkpoint 1 comes first because it tells how many checkpoints there
            // are. If it reports 3, the loop below adds the runs for 2 and 3; if it failed and
            // reports 0, it stays the only run and carries its error to the tests.
            level.runs.push_back(Testing::ProbeLevelScript(script, 1));
            // front() is asked anew on each turn, as push_back may move the runs; a reference to
            // the first run kept across the loop would dangle.
            for (int id = 2; id <= level.runs.front().checkpoints; ++id)
                level.runs.push_back(Testing::ProbeLevelScript(script, id));
            levels.push_back(std::move(level));
        }
        return levels;
    }

    // Names of one kind used by any run of any level.
    static std::set<std::string> Used(const std::vector<Level>& levels, const std::string& kind) {
        std::set<std::string> used;
        // Names returns a reference to one stored set, so the two calls below give a begin and an
        // end of the same container. Returning a copy from Names would break this.
        for (const Level& level : levels)
            for (const Testing::LevelScriptProbe& run : level.runs)
                used.insert(run.Names(kind).begin(), run.Names(kind).end());
        return used;
    }

    // Cuts at the first tab, so Garden, tab, Gate becomes Garden and Gate. Without a tab, npos + 1
    // wraps to 0 and both halves are the whole string.
    static std::pair<std::string, std::string> Split(const std::string& pair) {
        size_t tab = pair.find('\t');
        return {pair.substr(0, tab), pair.substr(tab + 1)};
    }
};

TEST_F(LevelScriptTest, EveryLevelPlaysFromEachCheckpointToAWinAndAFail) {
    std::vector<Level> levels = Levels();
    // The count is fixed, so it has to change along with the number of catalogue entries labelled
    // "levels". It also keeps the loop below from passing with nothing to check.
    ASSERT_EQ(levels.size(), 3u);
    for (const Level& level : levels) {
        EXPECT_GE(level.runs.front().checkpoints, 2) << level.address;
        for (size_t i = 0; i < level.runs.size(); ++i) {
            const Testing::LevelScriptProbe& run = level.runs[i];
            // Runs are stored from index 0 while checkpoint ids start at 1, hence the + 1.
            SCOPED_TRACE(level.address + ", PlayById(" + std::to_string(i + 1) + ")");
            EXPECT_EQ(run.error, "");
            // Each problem becomes a failure of its own, so one test run shows them all.
            for (const std::string& problem : run.problems) ADD_FAILURE() << problem;
            EXPECT_GE(run.paths, 2);
        }
    }
}

// A checkpoint id from an old save or a bad call still starts the level somewhere sensible.
TEST_F(LevelScriptTest, CheckpointIdsOutOfRangeStartAtTheNearestCheckpoint) {
    const std::string script = Text("Level1");
    const int last = Testing::ProbeLevelScript(script, 1).checkpoints;
    struct Case {
        int id;
        int startsAt;
    };
    // With 4 checkpoints the cases are 0 and -3, which start at 1, and 5, which starts at 4.
    for (Case c : {Case{0, 1}, Case{-3, 1}, Case{last + 1, last}}) {
        Testing::LevelScriptProbe run = Testing::ProbeLevelScript(script, c.id);
        EXPECT_EQ(run.error, "") << c.id;
        // The start is not reported directly, so it is judged by the texts used: they must equal
        // those of a run begun at the expected checkpoint.
        EXPECT_EQ(run.Names("text"), Testing::ProbeLevelScript(script, c.startsAt).Names("text")) << c.id;
    }
}

// Every bubble and option label has its text in both languages, as the localization service
// answers it, and every text of the sheet is spoken or shown by a template somewhere.
TEST_F(LevelScriptTest, TextsAreInTheLocalizationSheetInBothLanguages) {
    using Kestra::Localization::LocalizationData;
    using Kestra::Localization::SystemLanguage;
    std::unique_ptr<Kestra::Sheet::RSDAsset> sheet =
        Kestra::Sheet::RSDAsset::Read(Text("Localization"), "Localization");
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->Init(nullptr, nullptr));
    Kestra::Localization::LocalizationService texts(*sheet);
    struct Language {
        SystemLanguage language;
        // A pointer to member ties each language to its sheet column, so one loop checks the
        // service's answer against the right column for both.
        std::string LocalizationData::*column;
    };
    const Language languages[] = {{SystemLanguage::English, &LocalizationData::English},
                                  {SystemLanguage::Spanish, &LocalizationData::Spanish}};

    const std::set<std::string> used = Used(Levels(), "text");
    for (const std::string& id : used) {
        std::shared_ptr<LocalizationData> row = sheet->GetFromSheet<LocalizationData>(id);
        // Asserted, not just expected, because the row is dereferenced right below.
        ASSERT_NE(row, nullptr) << id;
        for (const Language& language : languages) {
            // Tested apart from the service's answer, since two empty strings would compare equal.
            EXPECT_NE((*row).*language.column, "") << id;
            EXPECT_EQ(texts.GetLocalizedString(id, language.language), (*row).*language.column) << id;
        }
    }
    std::set<std::string> shown;
    std::vector<const CatalogEntry*> holders = Entries(AssetKind::Template);
    // Text assets count as holders only if they contain a "roots" key; a plain text search decides
    // this before anything is parsed.
    for (const CatalogEntry* entry : Entries(AssetKind::Text))
        if (FileText(entry->address).find("\"roots\"") != std::string::npos) holders.push_back(entry);  // a scene
    for (const CatalogEntry* entry : holders)
        for (const std::string& id : Testing::InspectTemplate(FileText(entry->address)).localizedIds) {
            EXPECT_NE(sheet->GetFromSheet<LocalizationData>(id), nullptr) << entry->address << " shows " << id;
            shown.insert(id);
        }
    // The check in the other direction: a row found in neither set is left over. Both sets must be
    // complete by now, so this loop has to come last.
    for (const std::shared_ptr<LocalizationData>& row : sheet->GetSheet<LocalizationData>())
        EXPECT_TRUE(used.count(row->Id) || shown.count(row->Id))
            << row->Id << " is in the sheet but no level or template uses it";
    EXPECT_EQ(Errors(), "");
}

TEST_F(LevelScriptTest, SoundsTheLevelsPlayAreDefined) {
    AudioKit kit(std::make_unique<RecordingAudioBackend>());
    // The groups of every sound asset are registered before the first lookup, so a level may use a
    // sound from any of them.
    for (const CatalogEntry* entry : Entries(AssetKind::SoundGroup))
        kit.RegisterGroupsFromJson(Text(entry->address), entry->file.parent_path(), entry->shownFile);
    for (const std::string& sound : Used(Levels(), "sound")) EXPECT_TRUE(kit.HasGroup(sound)) << sound;
}

// Points and map objects are found by name on the stage view of the stage the script spawned.
TEST_F(LevelScriptTest, StagesHoldThePointsAndMapObjectsTheScriptsUse) {
    std::vector<Level> levels = Levels();
    std::map<std::string, Testing::TemplateInspection> stages;
    // Each stage is parsed once and kept under its address, which is also the first half of the
    // point and map object pairs looked up below.
    for (const std::string& stage : Used(levels, "template")) stages[stage] = Testing::InspectTemplate(FileText(stage));
    for (const auto& [stage, inspection] : stages)
        for (const std::string& path : inspection.unresolved) ADD_FAILURE() << stage << ": no object at " << path;
    // Pairs the kind under which the probe files a name with the inspection's set for it, so
    // points and map objects share one loop.
    struct Kind {
        const char* name;
        std::set<std::string> Testing::TemplateInspection::*names;
    };
    for (Kind kind : {Kind{"point", &Testing::TemplateInspection::points},
                      Kind{"mapObject", &Testing::TemplateInspection::mapObjects}}) {
        for (const std::string& use : Used(levels, kind.name)) {
            auto [stage, name] = Split(use);
            // Indexing with a stage that no script spawned adds an empty inspection, so the name
            // is not found and the check fails with its message.
            EXPECT_TRUE((stages[stage].*kind.names).count(name)) << kind.name << " " << name << " on " << stage;
        }
    }
}

// An actor's skeleton is the one its template's SkeletonAnimation names.
TEST_F(LevelScriptTest, AnimationsAndOutfitsExistOnTheActorsSkeletons) {
    std::vector<Level> levels = Levels();
    std::map<std::string, std::shared_ptr<const SkeletonData>> skeletons;  // by actor id
    for (const std::string& actor : Used(levels, "actor")) {
        auto [id, templateId] = Split(actor);
        const std::string skeleton = Testing::InspectTemplate(FileText(templateId)).skeleton;
        SkeletonLoadResult result = ParseSkeletonJson(Text(skeleton), skeleton);
        ASSERT_TRUE(result) << result.error;
        // If one actor id is spawned from two templates, the template that sorts last decides the
        // skeleton, as the pairs come from an ordered set.
        skeletons[id] = result.data;
    }
    for (const std::string& use : Used(levels, "animation")) {
        auto [actor, animation] = Split(use);
        // Has to stop the test: indexing the map with an unknown actor would insert a null
        // skeleton, and the next line dereferences it.
        ASSERT_TRUE(skeletons.count(actor)) << actor << " is animated but never spawned";
        EXPECT_NO_THROW(skeletons[actor]->GetAnimation(animation)) << use;
    }
    for (const std::string& use : Used(levels, "skin")) {
        auto [actor, skin] = Split(use);
        ASSERT_TRUE(skeletons.count(actor)) << actor << " is dressed but never spawned";
        // A missing skin shows as a null result, whereas GetAnimation above is checked for
        // throwing.
        EXPECT_NE(skeletons[actor]->FindSkin(skin), nullptr) << use;
    }
}

}  // namespace
