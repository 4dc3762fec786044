/*
 * Tests the asset loader together with the requests and the request cache it is built on. The
 * loader asks a factory for a request per address and type, keeps the ones that succeed, and
 * answers later loads from them. Disposing it releases what it loaded and ends what is still
 * loading. Most tests go through the loader with a factory that counts requests, while the last
 * ones drive catalogue requests, cached requests and the cache directly.
 */
#include "framework/assets/AssetLoader.h"

#include "engine/tasks/TaskScope.h"
#include "tests/common/EngineFixture.h"

#include <gmock/gmock.h>

namespace Testing {
namespace {

using Engine::GameObject;
using Engine::TextAsset;
using Engine::Weak;
using namespace Quill::Games::AssetManagement;

// Counts the requests that reach the catalogue.
class CountingFactory final : public IAssetRequestFactory {
public:
    // The factory is moved into the loader, so the count lives outside it, where the test can
    // still read it.
    explicit CountingFactory(int& createdCount) : created(createdCount) {}
    using IAssetRequestFactory::CreateRequest;
    // Overriding this overload would hide the templated CreateRequest of the base class, hence the
    // using declaration above. The count rises before the request is made, so loads that fail
    // later are counted too.
    std::unique_ptr<IAssetRequest> CreateRequest(const std::string& address, const Engine::AssetType& type) override {
        ++created;
        return inner.CreateRequest(address, type);
    }

private:
    int& created;
    CatalogRequestFactory inner;
};

class AssetLoaderTest : public EngineFixture {
protected:
    template <class T>
    Weak<T> Load(const std::string& address) {
        Engine::Task<Weak<T>> task = loader->LoadAsync<T>(address);
        // EXPECT, not ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(host.StepUntil([&] { return task.IsCompleted(); }, 10));
        return task.Result();
    }

    // The loader is declared last and so destroyed first, while the catalogue and the counter its
    // factory refers to still exist.
    Engine::AssetCatalog catalog{{.root = "tests/fixtures/assets"}};
    int created = 0;
    std::unique_ptr<AssetLoader> loader = std::make_unique<AssetLoader>(std::make_unique<CountingFactory>(created));
};

TEST_F(AssetLoaderTest, SecondLoadIsAnsweredFromTheCache) {
    Weak<TextAsset> first = Load<TextAsset>("Hello");
    ASSERT_NE(first.Get(), nullptr);
    Engine::Task<Weak<TextAsset>> second = loader->LoadAsync<TextAsset>("Hello");
    ASSERT_TRUE(second.IsCompleted());  // without a frame: the catalogue is not asked
    EXPECT_EQ(second.Result().Get(), first.Get());
    EXPECT_EQ(created, 1);
}

// The type is part of the key: a TextAsset cached under "Hello" doesn't answer a load of the same
// address as Asset.
TEST_F(AssetLoaderTest, OneAddressAsTwoTypesMakesTwoRequests) {
    Weak<TextAsset> text = Load<TextAsset>("Hello");
    Weak<Engine::Asset> asset = Load<Engine::Asset>("Hello");
    EXPECT_EQ(created, 2);
    EXPECT_EQ(asset.Get(), text.Get());  // the catalogue shares the asset itself
}

TEST_F(AssetLoaderTest, ConcurrentSecondLoadWaitsForTheFirst) {
    Engine::Task<Weak<GameObject>> first = loader->LoadAsync<GameObject>("Plain");
    // No frame has run since the first load, so nothing is cached yet. The second load has to join
    // the request in flight, which the count of 1 shows.
    Engine::Task<Weak<GameObject>> second = loader->LoadAsync<GameObject>("Plain");
    host.StepUntil([&] { return first.IsCompleted() && second.IsCompleted(); }, 10);
    ASSERT_NE(first.Result().Get(), nullptr);
    EXPECT_EQ(second.Result().Get(), first.Result().Get());
    EXPECT_EQ(created, 1);
}

TEST_F(AssetLoaderTest, DisposeReleasesEveryAssetItLoaded) {
    Weak<GameObject> plain = Load<GameObject>("Plain");
    Weak<TextAsset> hello = Load<TextAsset>("Hello");
    // The repeated load must not add a hold on the asset that one Dispose would fail to release.
    Load<TextAsset>("Hello");
    // Without this check the null references after Dispose could just as well come from loads that
    // had failed.
    ASSERT_TRUE(plain && hello);
    loader->Dispose();
    EXPECT_FALSE(catalog.IsLoaded("Plain"));
    EXPECT_FALSE(catalog.IsLoaded("Hello"));
    EXPECT_EQ(plain.Get(), nullptr);
    EXPECT_EQ(hello.Get(), nullptr);
}

TEST_F(AssetLoaderTest, FailedLoadYieldsEmptyAndOnlyTheCatalogueLogs) {
    EXPECT_EQ(Load<TextAsset>("Nowhere").Get(), nullptr);
    // With no failure callback given, the loader adds no error of its own to the one from the
    // catalogue.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("Unknown asset address 'Nowhere'", Engine::LogLevel::Error));
}

TEST_F(AssetLoaderTest, FailedOrCancelledLoadIsAskedForAgain) {
    Load<TextAsset>("Nowhere");
    Load<TextAsset>("Nowhere");
    // A failure isn't remembered, so each try makes a new request: two for "Nowhere", one for the
    // cancelled load and one for the load after it, 4 in all.
    EXPECT_EQ(created, 2);
    Engine::Task<Weak<TextAsset>> canceled;
    {
        Engine::TaskScope scope;
        // Tasks started while this is in place belong to the scope. Leaving the block destroys the
        // scope before any frame has run, which cancels the load.
        Engine::TaskScope::Enter in(scope);
        canceled = loader->LoadAsync<TextAsset>("Hello");
    }
    EXPECT_TRUE(canceled.IsCanceled());  // the scope's tasks end with it
    EXPECT_NE(Load<TextAsset>("Hello").Get(), nullptr);
    EXPECT_EQ(created, 4);
}

TEST_F(AssetLoaderTest, FailureCallbackHearsTheAddressAndMessage) {
    std::vector<LoadError> errors;
    loader = std::make_unique<AssetLoader>(std::make_unique<CatalogRequestFactory>(),
                                           [&](const LoadError& error) { errors.push_back(error); });
    // This address is known to the catalogue but its file is absent, so the message names the file
    // instead of an unknown address.
    Load<TextAsset>("MissingFile");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Address, "MissingFile");
    EXPECT_THAT(errors[0].Message, ::testing::HasSubstr("text/none.lua: no such file"));
}

TEST_F(AssetLoaderTest, DisposeEndsLoadsInFlightWithEmpty) {
    Engine::Task<Weak<TextAsset>> first = loader->LoadAsync<TextAsset>("Hello");
    Engine::Task<Weak<TextAsset>> joined = loader->LoadAsync<TextAsset>("Hello");
    // The first load completes inside Dispose. The joined one may need a few more frames, and by
    // then the loader has been destroyed.
    loader->Dispose();
    ASSERT_TRUE(first.IsCompleted());
    EXPECT_EQ(first.Result().Get(), nullptr);
    loader.reset();  // the joined load must not come back into the loader
    host.StepUntil([&] { return joined.IsCompleted(); }, 3);
    EXPECT_EQ(joined.Result().Get(), nullptr);
    EXPECT_FALSE(catalog.IsLoaded("Hello"));
}

TEST_F(AssetLoaderTest, CatalogRequestReportsStatusProgressAndRelease) {
    CatalogRequestFactory factory;
    std::unique_ptr<IAssetRequest> request = factory.CreateRequest<TextAsset>("Hello");
    // Progress is read through the concrete class. A reference cast throws if the factory made
    // some other kind of request.
    auto& catalogRequest = dynamic_cast<CatalogAssetRequest&>(*request);
    EXPECT_EQ(request->Status(), LoadingStatus::None);
    Engine::Task<LoadResult> load = request->LoadAsync({});
    Step();
    ASSERT_TRUE(load.IsCompleted());
    EXPECT_EQ(load.Result().Status, LoadingStatus::Succeeded);
    EXPECT_EQ(load.Result().ErrorMessage, "");
    EXPECT_EQ(load.Result().Asset.Get(), request->Result().Get());
    EXPECT_EQ(catalogRequest.Progress(), 1);
    request->Dispose();
    EXPECT_EQ(request->Result().Get(), nullptr);
    EXPECT_FALSE(catalog.IsLoaded("Hello"));
}

TEST_F(AssetLoaderTest, CatalogRequestEndsCancelledWithTheCancellationMessage) {
    Engine::CancellationSource cancel;
    // The factory is a temporary that is gone after this line, so a request can't depend on the
    // factory that made it.
    std::unique_ptr<IAssetRequest> request = CatalogRequestFactory().CreateRequest<TextAsset>("Hello");
    Engine::Task<LoadResult> load = request->LoadAsync(cancel.Token());
    cancel.Cancel();
    // Cancel finishes the task at once, without a frame. The cancellation arrives as an ordinary
    // result with its own status, not as an exception to the caller.
    ASSERT_TRUE(load.IsCompleted());
    EXPECT_EQ(load.Result().Status, LoadingStatus::Cancel);
    EXPECT_EQ(load.Result().ErrorMessage, Engine::TaskCanceledError().what());
    EXPECT_EQ(load.Result().Asset.Get(), nullptr);
}

TEST_F(AssetLoaderTest, CachedRequestAnswersSucceededAtOnce) {
    std::shared_ptr<IAssetRequest> stored = CatalogRequestFactory().CreateRequest<TextAsset>("Hello");
    Engine::Task<LoadResult> first = stored->LoadAsync({});
    Step();
    // Wraps a request that has already loaded, so loading through the wrapper needs no frame.
    // Disposing the wrapper leaves the stored request and its asset alone.
    CachedAssetRequest cached(stored);
    Engine::Task<LoadResult> again = cached.LoadAsync({});
    ASSERT_TRUE(again.IsCompleted());
    EXPECT_EQ(again.Result().Status, LoadingStatus::Succeeded);
    EXPECT_EQ(again.Result().Asset.Get(), first.Result().Asset.Get());
    cached.Dispose();
    EXPECT_TRUE(catalog.IsLoaded("Hello"));  // the stored request still holds it
}

TEST_F(AssetLoaderTest, RequestCacheDisposeReleasesAndEmpties) {
    RequestCache cache;
    const auto& text = Engine::AssetType::Of<TextAsset>();
    std::shared_ptr<IAssetRequest> request = CatalogRequestFactory().CreateRequest(std::string("Hello"), text);
    Engine::Task<LoadResult> load = request->LoadAsync({});
    // The address isn't passed, because the cache takes it from the request. The request may be
    // cached while its load is still running.
    cache.Cache(text, request);
    Step();
    EXPECT_TRUE(cache.HasCache(text, "Hello"));
    EXPECT_FALSE(cache.HasCache(Engine::AssetType::Of<Engine::Asset>(), "Hello"));
    cache.Dispose();
    EXPECT_TRUE(cache.IsEmpty());
    EXPECT_FALSE(cache.HasCache(text, "Hello"));
    // The test still shares ownership of the request, so its empty result shows that the cache
    // disposed it and didn't merely let go of it.
    EXPECT_EQ(request->Result().Get(), nullptr);
    EXPECT_FALSE(catalog.IsLoaded("Hello"));
}

}  // namespace
}  // namespace Testing
