-- Level 3: Lantern Night.
-- Night has fallen. Mira, in her festival dress, carries the lantern to the pond with Pim, where
-- Grandma waits with the village. The wind is up, and the reeds are hungry for lanterns.
--
-- Stage "Garden" again, at night: "Day" (the daytime sky) is switched off and "Night", "Moon" and
-- "WindowGlow" on first.

local story = require("modules/story")
local say, walk, feel = story.Say, story.Walk, story.Feel

function load()
    story.Request("Garden", "Mira", "Pim")
end

-- The garden after dark, with both friends in their festival clothes.
local function Nightfall()
    return story.Sequence(
        story.Toggle("Day"),  -- the night sky covers it; nothing need draw it
        story.Toggle("Night"),
        story.Toggle("Moon"),
        story.Toggle("WindowGlow"),
        story.Dress("Mira", "festival"),
        story.Dress("Pim", "scarf"),
        story.Frame(-4.5, 4.5))
end

local checkpoints = {}

-- 1. Out into the windy night with a small flame.
checkpoints[1] = {
    set = function()
        return story.Sequence(
            Nightfall(),
            story.Place("Mira", "DoorStep", "right"),
            story.Place("Pim", "DoorSide", "left"),
            story.Follow("Mira"))
    end,

    play = function()
        local slowly = story.Sequence(
            say("Mira", "l3_mira_steady", "left", { pauseMs = 1200 }),
            story.Parallel(walk("Mira", "PondEdge", 6.0, "right"), walk("Pim", "PondSide", 6.0, "right")),
            story.Face("Pim", "left"),
            story.Progress(0.5),
            checkpoints[2].play())

        local run = story.Sequence(
            walk("Mira", "Path", 1.4, "right"),
            story.Sound("Wind"),
            story.Animate("Mira", "sad"),
            say("Mira", "l3_mira_out", "left", { pauseMs = 1600 }),
            walk("Pim", "FlowerBed", 2.0, "right"),
            story.Animate("Pim", "sad"),
            say("Pim", "l3_pim_matches", "right", { pauseMs = 1800 }),
            story.Fail())

        return story.Sequence(
            story.Wait(0.5),
            feel("Mira", "happy", 1.0),
            say("Mira", "l3_mira_night", "left"),
            story.Sound("Wind"),
            say("Pim", "l3_pim_wind", "right", { pauseMs = 1600 }),
            say("Mira", "l3_mira_pond", "left"),
            story.Ask("opt_walk_slowly", {
                { "opt_walk_slowly", "IconSlow", slowly },
                { "opt_run", "IconRun", run },
            }))
    end,
}

-- 2. At the pond: the lantern sets sail, and the reeds catch it.
checkpoints[2] = {
    set = function()
        return story.Sequence(
            Nightfall(),
            story.Place("Mira", "PondEdge", "right"),
            story.Place("Pim", "PondSide", "left"),
            story.Follow("Mira"),
            story.Progress(0.5))
    end,

    play = function()
        local blow = story.Sequence(
            say("Mira", "l3_mira_blow", "left", { pauseMs = 1000 }),
            story.Sound("Wind"),
            story.Toggle("FloatingLantern"),
            story.Toggle("FreeLantern"),
            story.Sound("Chime"),
            story.Wait(1.0),
            story.Toggle("SkyLanterns"),
            story.Toggle("Fireflies"),
            story.Sound("Sparkle"),
            story.Look("ViewSky", 2.5),
            story.Wait(2.5),
            say("Pim", "l3_pim_wow", "right", { follow = false }),
            say("Mira", "l3_mira_grandma", "left", { typingMs = 1400, pauseMs = 2000, follow = false }),
            story.Parallel(feel("Mira", "happy", 2.0), feel("Pim", "happy", 2.0)),
            story.Win())

        local lilyPad = story.Sequence(
            walk("Pim", "LilyPad", 1.0, "right"),
            story.Sound("Splash"),
            story.Toggle("Ripples", 1.5),
            story.Animate("Pim", "sad"),
            say("Pim", "l3_pim_wet", "right", { pauseMs = 1800 }),
            story.Animate("Mira", "sad"),
            say("Mira", "l3_mira_oh", "left"),
            story.Fail())

        return story.Sequence(
            story.Checkpoint(2),
            say("Mira", "l3_mira_float", "left"),
            story.Sound("Plink"),
            story.Toggle("FloatingLantern"),
            story.Wait(1.0),
            story.Animate("Pim", "sad"),
            say("Pim", "l3_pim_stuck", "right"),
            story.Animate("Pim", "idle"),
            story.Ask("opt_blow", {
                { "opt_blow", "IconBlow", blow },
                { "opt_lily_pad", "IconLilyPad", lilyPad },
            }))
    end,
}

function PlayById(id)
    story.SpawnStage("Garden")
    story.Start(checkpoints, id, { "Mira", "Pim" })
end
