/*
 * Reads actor lists from JSON text through the data asset registry and checks both the parsed
 * entries and the errors. The types must be registered before the first read, which the fixture's
 * constructor does.
 */
#include "engine/assets/DataAssetRegistry.h"
#include "runtime/actors/ActorDatabase.h"
#include "runtime/actors/ActorTypes.h"

#include <gtest/gtest.h>

namespace {

using namespace Quill::Lua::Actors;

class ActorDatabaseTest : public ::testing::Test {
protected:
    // Runs again for each test, so registering the same types repeatedly has to be harmless.
    ActorDatabaseTest() { Quill::Actors::RegisterActorTypes(); }

    Engine::ReadResult<std::unique_ptr<Engine::DataAsset>> Read(const char* json) {
        return Engine::DataAssetRegistry::Instance().Read("ActorDatabase", json, "actors.json");
    }
};

TEST_F(ActorDatabaseTest, ActorsAreReadInOrder) {
    auto read = Read(R"({ "actors": [ ["Hero", "Skeletal", "HeroTemplate"], ["Crate", "Sprite", "CrateTemplate"] ] })");
    ASSERT_TRUE(read.Ok()) << read.error;
    // The registry returns the base asset type; a wrong concrete type would throw std::bad_cast
    // here.
    auto& database = dynamic_cast<ActorDatabase&>(*read.value);
    ASSERT_EQ(database.Actors().size(), 2u);
    EXPECT_EQ(database.Actors()[0].Id(), "Hero");
    EXPECT_EQ(database.Actors()[0].Type(), ActorType::Skeletal);
    EXPECT_EQ(database.Actors()[1].TemplateKey(), "CrateTemplate");
}

TEST_F(ActorDatabaseTest, AMalformedActorIsAnErrorNamingTheFile) {
    // The cases are an entry lacking its template key, an unknown type name, and an entry that is
    // not an array.
    for (const char* json : {R"({ "actors": [ ["Hero", "Skeletal"] ] })",
                             R"({ "actors": [ ["Hero", "Vector", "T"] ] })", R"({ "actors": [ "Hero" ] })"}) {
        auto read = Read(json);
        EXPECT_FALSE(read.Ok()) << json;
        EXPECT_NE(read.error.find("actors.json"), std::string::npos) << read.error;
    }
}

}  // namespace
