-- Building blocks shared by the level scripts: `local story = require("modules/story")`.
--
-- Every helper returns an action built through the timeline factory, so helpers and factory
-- operations mix freely inside story.Sequence and story.Parallel. Nothing happens until the root
-- of a timeline is started with story.Run. Actors are named by their actor id, stage points and
-- map objects by their object names in the stage template.

local story = {}

local factory = timelineFactory

-- Speech bubbles sit on the dialog overlay (1080 x 1920 UI units, origin at the centre), above
-- the speakers' heads; the tail points down towards the side where the speaker stands.
local bubble = {
    fontSize = 44,
    typingMs = 900, -- the whole line is typed within this budget
    pauseMs = 1400, -- reading time after typing, before the next action
    gap = 0.05, -- seconds between one bubble going and the next action
    x = 110,
    y = 360,
}

-- All timelines of a level share one cancellation source. Without the binding's
-- CancellationSource (older hosts) timelines run without a token.
local cancellation = CancellationSource and CancellationSource.New()

function story.Run(root)
    root:Execute(cancellation and cancellation.Token)
end

-- Composites from a list of actions, in order.
local function Fill(composite, ...)
    for i = 1, select("#", ...) do
        composite:Add((select(i, ...)))
    end
    return composite
end

function story.Sequence(...)
    return Fill(factory:Sequence(), ...)
end

function story.Parallel(...)
    return Fill(factory:Parallel(), ...)
end

function story.Wait(seconds)
    return factory:WaitSeconds(seconds)
end

function story.Request(...)
    for i = 1, select("#", ...) do
        assetLoader:RequestTemplate((select(i, ...)))
    end
end

-- Spawns the stage at once: actions that name points or map objects need the spawned view when
-- they are built, so this runs before the rest of the level's timeline is made.
function story.SpawnStage(stageId)
    story.Run(factory:SpawnStage(stageId, assetLoader, view))
    story.view = view.StageView
    return story.view
end

-- Characters come from the template of the same name and start far off stage until placed.
function story.Spawn(...)
    local spawns = factory:Sequence()
    for i = 1, select("#", ...) do
        local actorId = select(i, ...)
        spawns:Add(factory:SpawnActor(stage, actorId, actorId, assetLoader))
        spawns:Add(factory:PlayAnimation(stage, actorId, "idle", true))
    end
    return spawns
end

-- Characters are drawn facing right; facing is set absolutely so that a checkpoint can arrange
-- the stage whatever happened before.
function story.Face(actorId, side)
    local x = side == "left" and -1 or 1
    return factory:SetLocalScale(stage, actorId, x, 1, 1)
end

function story.Place(actorId, point, side)
    return story.Sequence(
        factory:MoveTo(stage, story.view, actorId, point, 0),
        story.Face(actorId, side),
        factory:PlayAnimation(stage, actorId, "idle", true))
end

-- Changes an actor's outfit: "festival" for Mira, "scarf" for Pim, "default" for either.
function story.Dress(actorId, skin)
    return factory:ChangeSkin(stage, actorId, skin)
end

-- Every character animation loops until the next one starts.
function story.Animate(actorId, animation)
    return factory:PlayAnimation(stage, actorId, animation, true)
end

-- Walks to a point and settles into the idle loop. Footsteps play while walking.
function story.Walk(actorId, point, seconds, side)
    return story.Sequence(
        story.Face(actorId, side),
        story.Animate(actorId, "walk"),
        factory:PlaySound("Footsteps", seconds),
        factory:MoveTo(stage, story.view, actorId, point, seconds),
        story.Animate(actorId, "idle"))
end

-- One speech bubble: the camera turns to the speaker, who talks while the text types and listens
-- again during the pause that follows. `side` is where the speaker stands on screen ("left" or
-- "right"); `options` may change `typingMs` and `pauseMs` (the reading time after typing), and
-- `follow = false` keeps the camera where it is (for a shot that already frames the speaker). A
-- bubble that hides itself stays up for its own pause once more after its action completes, so
-- half of the reading time is the bubble's pause and the other half is waited here: the bubble is
-- gone before whatever comes next, and two bubbles never overlap.
function story.Say(actorId, textId, side, options)
    options = options or {}
    local typingMs = options.typingMs or bubble.typingMs
    local halfPauseMs = (options.pauseMs or bubble.pauseMs) // 2
    local x = side == "left" and -bubble.x or bubble.x
    return story.Sequence(
        options.follow == false and story.Sequence() or story.Follow(actorId),
        story.Parallel(
            story.Sequence(story.Animate(actorId, "talk"), story.Wait(typingMs / 1000), story.Animate(actorId, "idle")),
            factory:ShowDialog(textId, true, side, bubble.fontSize, typingMs, halfPauseMs, x, bubble.y, 0)),
        story.Wait(halfPauseMs / 1000 + bubble.gap))
end

-- A feeling held for a moment (`happy`, `sad`), then back to idle.
function story.Feel(actorId, animation, seconds)
    return story.Sequence(
        story.Animate(actorId, animation),
        story.Wait(seconds),
        story.Animate(actorId, "idle"))
end

-- The camera follows an actor at once, framed so that the ground sits in the lower third of the
-- screen.
function story.Follow(actorId)
    return factory:FollowSingleActor(camera, stage, actorId, 0, 0, 3.5)
end

-- The camera leaves whoever it follows and glides to a point.
function story.Look(point, seconds)
    return story.Sequence(factory:UnFollowActor(camera), factory:MovingToTarget(camera, story.view, point, seconds))
end

-- Keeps the camera inside the stage: x between the limits, y at the framing height.
function story.Frame(left, right)
    return story.Sequence(factory:SetHorizontalLimit(camera, left, right), factory:SetVerticalLimit(camera, 0.5, 0.5))
end

-- Shows or hides a map object; with `seconds` it hides again after that long.
function story.Toggle(name, seconds)
    return factory:SetActiveMapObject(story.view, name, seconds or -1)
end

function story.Sound(name)
    return factory:PlaySound(name)
end

-- The screen opens from black, as at the start of every level.
function story.Reveal(seconds)
    return factory:DoFadeOut(seconds or 1.2)
end

-- The screen closes to black and stays so while the next thing happens.
function story.Close(seconds)
    return story.Sequence(factory:DoFadeIn(seconds), story.Wait(seconds))
end

-- A choice of options, each { name, icon, action }. The option's name is also the
-- localization id of its label.
function story.Ask(choiceName, options)
    local choice = factory:Choice(choiceName)
    for _, option in ipairs(options) do
        choice:AddChoice(option[1], option[2], option[3])
    end
    return story.Sequence(story.Sound("Pop"), choice)
end

-- A checkpoint reached: after a failure the player may continue from here. Each checkpoint's
-- `play` opens with it.
function story.Checkpoint(number)
    return factory:DoChangeLevelCurrentPoint(number)
end

-- The level bar moves on (with the "Success" chime).
function story.Progress(fraction)
    return factory:DoChangeLevelProgress(fraction)
end

-- The level is won: the bar fills and the victory view comes up over the stage.
function story.Win()
    return story.Sequence(story.Progress(1), story.Wait(0.8), factory:LevelCompleted())
end

function story.Fail()
    return story.Sequence(story.Wait(0.6), factory:LevelFail())
end

-- Starts the level at checkpoint `id` of `checkpoints` with the actors of `cast`. Each
-- checkpoint has `set` (arranges the stage as play finds it there, when the level starts or
-- continues at that point) and `play` (its timeline, whose winning option leads on to the next
-- checkpoint's `play`). Ids out of range start at the nearest checkpoint.
function story.Start(checkpoints, id, cast)
    local number = math.max(1, math.min(math.tointeger(id) or 1, #checkpoints))
    local checkpoint = checkpoints[number]
    story.Run(story.Sequence(story.Spawn(table.unpack(cast)), checkpoint.set(), story.Reveal(), checkpoint.play()))
end

return story
