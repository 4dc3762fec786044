-- Level 1: The Locked Door.
-- Mira and her cat Pim come home at dusk. Grandma is out and the cottage door is locked: the spare
-- key is hidden "where the water sleeps". Then something rustles in the bush by the door.
--
-- Stage "Garden": the cottage door on the left, the bush beside it, the flower bed with the
-- watering can in the middle, the pond in front on the right, the gate and the road beyond it.

local story = require("modules/story")
local say, walk, feel = story.Say, story.Walk, story.Feel

function load()
    story.Request("Garden", "Mira", "Pim")
end

local checkpoints = {}

-- 1. Coming home: the door is locked and the key must be found.
checkpoints[1] = {
    set = function()
        return story.Sequence(
            story.Place("Mira", "Road", "left"),
            story.Place("Pim", "RoadBehind", "left"),
            story.Frame(-4.5, 4.5),
            story.Follow("Mira"))
    end,

    play = function()
        local keyUnderCan = story.Sequence(
            walk("Mira", "WateringCan", 2.2, "right"),
            walk("Pim", "FlowerBed", 1.2, "left"),
            story.Sound("Chime"),
            feel("Mira", "happy", 1.2),
            say("Mira", "l1_mira_found", "left"),
            say("Pim", "l1_pim_clever", "right"),
            story.Progress(0.5),
            checkpoints[2].play())

        local intoThePond = story.Sequence(
            walk("Mira", "PondEdge", 3.6, "right"),
            story.Sound("Splash"),
            story.Toggle("Ripples", 1.5),
            story.Animate("Mira", "sad"),
            say("Mira", "l1_mira_splash", "left", { pauseMs = 1800 }),
            walk("Pim", "Path", 2.4, "right"),
            story.Animate("Pim", "sad"),
            say("Pim", "l1_pim_sigh", "left"),
            story.Fail())

        return story.Sequence(
            story.Parallel(walk("Mira", "Path", 3.2, "left"), walk("Pim", "PathBehind", 3.2, "left")),
            say("Mira", "l1_mira_home", "left"),
            story.Parallel(walk("Mira", "DoorStep", 3.0, "left"), walk("Pim", "DoorSide", 3.0, "left")),
            story.Face("Mira", "right"),
            say("Mira", "l1_mira_locked", "left", { pauseMs = 1800 }),
            story.Animate("Mira", "sad"),
            say("Pim", "l1_pim_quiet", "right", { typingMs = 1400, pauseMs = 2000 }),
            say("Pim", "l1_pim_riddle", "right", { typingMs = 1400, pauseMs = 2000 }),
            say("Mira", "l1_mira_think", "left"),
            say("Pim", "l1_pim_hint", "right", { pauseMs = 1800 }),
            story.Ask("opt_watering_can", {
                { "opt_watering_can", "IconWateringCan", keyUnderCan },
                { "opt_pond", "IconPond", intoThePond },
            }))
    end,
}

-- 2. The door opens, but Pim will not pass the rustling bush.
checkpoints[2] = {
    set = function()
        return story.Sequence(
            story.Place("Mira", "WateringCan", "right"),
            story.Place("Pim", "FlowerBed", "left"),
            story.Frame(-4.5, 4.5),
            story.Follow("Mira"),
            story.Progress(0.5))
    end,

    play = function()
        local peek = story.Sequence(
            walk("Mira", "BushSide", 1.2, "right"),
            story.Toggle("Hedgehog"),
            story.Sound("Pop"),
            say("Mira", "l1_mira_hedgehog", "left", { typingMs = 1300, pauseMs = 1800 }),
            feel("Pim", "happy", 1.0),
            say("Pim", "l1_pim_relief", "right"),
            story.Parallel(walk("Mira", "Inside", 1.4, "left"), walk("Pim", "DoorStep", 3.0, "left")),
            story.Win())

        local shout = story.Sequence(
            say("Mira", "l1_mira_shoo", "left", { typingMs = 500, pauseMs = 800 }),
            story.Sound("Meow"),
            feel("Pim", "sad", 0.5),
            walk("Pim", "Road", 2.0, "right"),
            story.Animate("Mira", "sad"),
            say("Mira", "l1_mira_lost", "left", { pauseMs = 2000 }),
            story.Fail())

        return story.Sequence(
            story.Checkpoint(2),
            walk("Mira", "DoorStep", 2.4, "left"),
            story.Sound("DoorOpen"),
            story.Toggle("DoorClosed"),
            story.Toggle("DoorOpen"),
            say("Mira", "l1_mira_open", "left"),
            story.Face("Mira", "right"),
            story.Sound("Rustle"),
            story.Toggle("Leaves", 1.5),
            story.Animate("Pim", "sad"),
            say("Pim", "l1_pim_scared", "right"),
            say("Pim", "l1_pim_frozen", "right", { pauseMs = 1800 }),
            story.Ask("opt_peek", {
                { "opt_peek", "IconPeek", peek },
                { "opt_shout", "IconShout", shout },
            }))
    end,
}

function PlayById(id)
    story.SpawnStage("Garden")
    story.Start(checkpoints, id, { "Mira", "Pim" })
end
