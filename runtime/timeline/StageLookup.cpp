/*
 * Checks the names a script uses against those the loader, stage, view or actor lists, and reports
 * an unknown one together with the known names or the nearest of them. RequireTemplate is the one
 * lookup that throws on an unknown name; the others report and carry on, so their callers must
 * cope with the result. The known names are asked for on each call and not cached.
 */
#include "runtime/timeline/StageLookup.h"

#include "runtime/actors/SceneStageView.h"
#include "runtime/actors/IStageAssetLoader.h"
#include "runtime/actors/Stage.h"
#include "runtime/timeline/ContentProblem.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace Quill::Timeline {
namespace {

bool Lists(const std::vector<std::string>& names, const std::string& name) {
    // An exact comparison: a difference in case makes a name unknown.
    return std::ranges::find(names, name) != names.end();
}

// Reports `name` unless `known` has it; a list that is empty names nothing to check against.
void CheckNamed(const std::vector<std::string>& known, ProblemKind kind, const std::string& name,
                const Engine::Lua::ScriptPlace& place) {
    // With {"red", "blue"} known, "green" is reported; with an empty list it passes silently.
    if (!known.empty() && !Lists(known, name)) ReportProblem(place, kind, name, known);
}

}  // namespace

const Engine::GameObject& RequireTemplate(const Quill::Lua::Stages::IStageAssetLoader& loader, const std::string& id,
                                          const Engine::Lua::ScriptPlace& place) {
    const std::vector<std::string> loaded = loader.TemplateIds();
    // Checked before GetTemplate so that the exception carries the place and the nearest loaded
    // name.
    if (!Lists(loaded, id)) {
        ContentProblem problem{ProblemKind::Template, id, Engine::NearestName(id, loaded), place};
        ReportProblem(problem);
        throw std::out_of_range(problem.Message());
    }
    return loader.GetTemplate(id);
}

Quill::Actors::IActor* FindActor(Quill::Actors::IStage& stage, const std::string& id,
                                 const Engine::Lua::ScriptPlace& place) {
    Quill::Actors::IActor* actor = stage.GetActor(id);
    // The null is still returned after the report, so the caller has to test for it.
    if (!actor) ReportProblem(place, ProblemKind::Actor, id, stage.ActorIds());
    return actor;
}

Engine::Vec2 PointPosition(const Quill::Actors::IStageView& view, const std::string& name,
                           const Engine::Lua::ScriptPlace& place) {
    // The report does not end the call: the view is asked for the position either way.
    if (!view.HasPoint(name)) ReportProblem(place, ProblemKind::Point, name, view.PointNames());
    return view.GetPosition(name);
}

void CheckMapObject(const Quill::Actors::IStageView& view, const std::string& name,
                    const Engine::Lua::ScriptPlace& place) {
    const std::vector<std::string> objects = view.MapObjectNames();
    // Unlike CheckNamed, an empty list is no excuse here: in a view without map objects any name
    // is reported.
    if (!Lists(objects, name)) ReportProblem(place, ProblemKind::MapObject, name, objects);
}

void CheckAnimation(const Quill::Actors::IActor& actor, const std::string& name, const Engine::Lua::ScriptPlace& place) {
    // The animator itself decides whether it knows the name; its list serves only the report. An
    // actor without an animator is skipped.
    if (const Quill::Actors::IAnimator* animator = actor.Animator(); animator && !animator->KnowsAnimation(name))
        ReportProblem(place, ProblemKind::Animation, name, animator->AnimationNames());
}

void CheckSkin(const Quill::Actors::IActor& actor, const std::string& name, const Engine::Lua::ScriptPlace& place) {
    // Goes through CheckNamed, so a graphic that lists no skins accepts any name.
    if (const Quill::Actors::IGraphic* graphic = actor.Graphic())
        CheckNamed(graphic->SkinNames(), ProblemKind::Skin, name, place);
}

}  // namespace Quill::Timeline
