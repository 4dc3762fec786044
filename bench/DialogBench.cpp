// Showing a pooled dialog and its first frame (the pop-in starting), and the whole show-to-hidden
// round trip, with the heap allocations of each once the pool is warm.
#include "bench/AllocationCounter.h"
#include "engine/assets/ObjectReader.h"
#include "engine/core/World.h"
#include "engine/loop/Host.h"
#include "engine/ui/UiComponents.h"
#include "framework/services/InternalPoolService.h"
#include "framework/ui/DialogManager.h"
#include "framework/ui/DialogTypes.h"
#include "framework/ui/ModalDialogs.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <stdexcept>

namespace {

using namespace Kestra::UI;

// Measures what a modal dialog costs to show, step and hide. Each benchmark builds its own
// DialogRig, which reads the template below, hands it to a DialogManager under DialogId::GenericOk
// and runs warm-up round trips before the measured loop. The loops that show a dialog also hide it
// and step 30 frames before the next show. Allocation figures are differences of the shared
// Bench::allocations counter divided by the iterations, and EmptyFrame gives the price of one host
// step to set against them.
constexpr const char* kTemplate = R"({"name":"Notice","components":[{"type":"RectTransform"},
    {"type":"Canvas","fields":{"sortingOrder":50}},
    {"type":"CanvasScaler","fields":{"mode":"ScaleWithScreenSize","referenceResolution":[1080,1920]}},
    {"type":"TouchReceiver"},
    {"type":"NotificationOkDialog","fields":{"group":"Notice/Panel","okButton":"Notice/Panel/Ok","contentText":"Notice/Panel/Body"}}],
  "children":[{"name":"Panel","components":[{"type":"RectTransform","fields":{"sizeDelta":[860,680]}},{"type":"CanvasGroup"}],
    "children":[{"name":"Card","components":[{"type":"RectTransform","fields":{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]}},{"type":"Image"}]},
                {"name":"Body","components":[{"type":"RectTransform","fields":{"sizeDelta":[740,280]}},{"type":"Label","fields":{"text":"The lanterns are lit."}}]},
                {"name":"Ok","components":[{"type":"RectTransform","fields":{"anchoredPosition":[0,-230],"sizeDelta":[340,130]}},{"type":"Image"},{"type":"Button"}]}]}]})";

struct DialogRig {
    DialogRig() {
        // The template names its components by type, so both registrations come before it is read.
        Engine::RegisterUiComponents();
        RegisterDialogTypes();
        poolService = Kestra::Services::ServiceLocator::Scoped<Kestra::Pools::IPoolService>(
            std::make_unique<Kestra::Pools::InternalPoolService>());
        auto read = Engine::ReadTemplate(kTemplate, "Notice.json");
        if (!read.Ok()) throw std::runtime_error(read.error);
        modalTemplate = std::move(read.value);
        manager = &host.GetWorld().CreateObject("Context").AddComponent<DialogManager>();
        manager->AddModalDialogData(
            std::make_shared<ModalDialogData>(typeid(NotificationOkDialog), DialogId::GenericOk, *modalTemplate));
        manager->Initialize();
        manager->PoolDialog<NotificationOkDialog>(DialogId::GenericOk, 1);
        // Three full shows and hides run here, so what is allocated on first use falls outside the
        // measured loops.
        for (int warm = 0; warm < 3; ++warm) RoundTrip();
    }

    NotificationOkDialog& Show() {
        NotificationOkDialog* dialog = nullptr;
        // Throwing ends the run instead of timing a dialog that was never shown. The reference
        // returned below is not owned by the caller.
        if (!manager->TryShowModalDialog(DialogId::GenericOk, dialog)) throw std::runtime_error("not shown");
        return *dialog;
    }

    // Steps 60 frames in all, 30 after the show and 30 after the hide, so 60 times EmptyFrame is
    // the part of its time owed to the host alone.
    void RoundTrip() {
        NotificationOkDialog& dialog = Show();
        host.StepFrames(30);
        dialog.Hide();
        host.StepFrames(30);
    }

    // Declared first, so the host is destroyed last, after the pool registration and the template.
    Engine::Host host;
    Kestra::Services::ServiceRegistration poolService;
    Engine::ObjectTree modalTemplate;
    DialogManager* manager = nullptr;
};

// Timed by hand: the show call and the frame it starts in, nothing of the hide.
void ShowAndFirstFrame(benchmark::State& state) {
    DialogRig rig;
    long allocations = 0;
    for (auto _ : state) {
        long before = Bench::allocations.load();
        auto start = std::chrono::steady_clock::now();
        NotificationOkDialog& dialog = rig.Show();
        rig.host.Step();
        auto end = std::chrono::steady_clock::now();
        // Read after the clock has stopped, so the span counted is the show and one step, as in
        // the timing.
        allocations += Bench::allocations.load() - before;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        // The hide and its frames lie outside both the time and the count; they only prepare the
        // next iteration.
        dialog.Hide();
        rig.host.StepFrames(30);
    }
    state.counters["allocs/show"] = benchmark::Counter(double(allocations) / double(state.iterations()));
}

// The counter covers the TryShowModalDialogDelayShow call alone, before the dialog's own Show. The
// reported time is wider: without manual timing it spans the whole iteration, with the show, the
// hide and 31 frames.
void SpawnOnly(benchmark::State& state) {
    DialogRig rig;
    long allocations = 0;
    for (auto _ : state) {
        long before = Bench::allocations.load();
        NotificationOkDialog* dialog = nullptr;
        rig.manager->TryShowModalDialogDelayShow(DialogId::GenericOk, dialog);
        allocations += Bench::allocations.load() - before;
        dialog->Show();
        rig.host.Step();
        dialog->Hide();
        rig.host.StepFrames(30);
    }
    state.counters["allocs/spawn"] = benchmark::Counter(double(allocations) / double(state.iterations()));
}
BENCHMARK(SpawnOnly);

void ShowToHiddenRoundTrip(benchmark::State& state) {
    DialogRig rig;
    // Taken after the rig is built, which leaves the warm-up out; allocations made by the stepped
    // frames are included.
    long before = Bench::allocations.load();
    for (auto _ : state) rig.RoundTrip();
    state.counters["allocs/round trip"] =
        benchmark::Counter(double(Bench::allocations.load() - before) / double(state.iterations()));
}

// The baseline: the same frames with no dialog.
void EmptyFrame(benchmark::State& state) {
    DialogRig rig;
    for (auto _ : state) rig.host.Step();
}

// Manual time makes the library use the value given to SetIterationTime rather than its own clock.
BENCHMARK(ShowAndFirstFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(ShowToHiddenRoundTrip)->Unit(benchmark::kMicrosecond);
BENCHMARK(EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
