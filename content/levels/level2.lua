-- Level 2: Lights in the Cottage.
-- Inside, the cottage is pitch dark. Once the lamp is lit, Mira finds Grandma's note: make a
-- lantern for tonight and wear the festival dress. Pim gets his knitted scarf and hat.
--
-- Stage "Cottage": the doorway on the left, the rug, the reading lamp in the middle, the table
-- with Grandma's note, and Pim's basket on the right. "Darkness" covers the room until the lamp
-- is lit.

local story = require("modules/story")
local say, walk, feel = story.Say, story.Walk, story.Feel

function load()
    story.Request("Cottage", "Mira", "Pim")
end

local checkpoints = {}

-- 1. In the dark: someone has to find the lamp.
checkpoints[1] = {
    set = function()
        return story.Sequence(
            story.Place("Mira", "Doorway", "right"),
            story.Place("Pim", "Doorway", "right"),
            story.Frame(-3.5, 3.5),
            story.Follow("Mira"))
    end,

    play = function()
        local followPim = story.Sequence(
            say("Pim", "l2_pim_guide", "right"),
            walk("Pim", "PimLamp", 2.0, "left"),
            walk("Mira", "Lamp", 1.8, "right"),
            story.Sound("LampOn"),
            story.Toggle("Darkness"),
            story.Toggle("LampLight"),
            feel("Mira", "happy", 1.2),
            say("Mira", "l2_mira_light", "left"),
            feel("Pim", "happy", 0.9),
            story.Progress(0.5),
            checkpoints[2].play())

        local feelTheWay = story.Sequence(
            walk("Mira", "PimBasket", 3.5, "right"),
            story.Sound("Thud"),
            story.Sound("Meow"),
            story.Animate("Pim", "sad"),
            say("Pim", "l2_pim_tail", "right", { typingMs = 700, pauseMs = 1200 }),
            story.Animate("Mira", "sad"),
            say("Mira", "l2_mira_sorry", "left", { pauseMs = 1800 }),
            story.Fail())

        return story.Sequence(
            story.Parallel(walk("Mira", "Rug", 2.5, "right"), walk("Pim", "Basket", 4.2, "right")),
            story.Face("Pim", "left"),
            say("Mira", "l2_mira_dark", "left"),
            say("Pim", "l2_pim_eyes", "right"),
            say("Mira", "l2_mira_lamp", "left", { pauseMs = 1800 }),
            story.Ask("opt_follow_pim", {
                { "opt_follow_pim", "IconPaw", followPim },
                { "opt_feel_way", "IconHand", feelTheWay },
            }))
    end,
}

-- 2. Grandma's note, festival clothes, and the lantern to make.
checkpoints[2] = {
    set = function()
        return story.Sequence(
            story.Toggle("Darkness"),
            story.Toggle("LampLight"),
            story.Place("Mira", "Lamp", "right"),
            story.Place("Pim", "PimLamp", "left"),
            story.Frame(-3.5, 3.5),
            story.Follow("Mira"),
            story.Progress(0.5))
    end,

    play = function()
        local paper = story.Sequence(
            say("Mira", "l2_mira_done", "left", { typingMs = 1400, pauseMs = 1800 }),
            story.Sound("Pop"),
            story.Toggle("Lantern"),
            story.Sound("Chime"),
            story.Parallel(feel("Mira", "happy", 1.4), feel("Pim", "happy", 1.4)),
            say("Pim", "l2_pim_proud", "right"),
            story.Win())

        local yarn = story.Sequence(
            say("Pim", "l2_pim_yarn", "right", { typingMs = 700, pauseMs = 900 }),
            story.Toggle("YarnMess"),
            story.Sound("Rustle"),
            story.Animate("Pim", "happy"),
            story.Animate("Mira", "sad"),
            say("Mira", "l2_mira_knot", "left", { pauseMs = 2000 }),
            story.Fail())

        return story.Sequence(
            story.Checkpoint(2),
            story.Parallel(walk("Mira", "Table", 2.0, "right"), walk("Pim", "PimTable", 2.6, "right")),
            story.Face("Pim", "left"),
            say("Mira", "l2_mira_note", "left"),
            say("Mira", "l2_note_text", "left", { typingMs = 2600, pauseMs = 2600 }),
            story.Close(0.8),
            story.Dress("Mira", "festival"),
            story.Dress("Pim", "scarf"),
            story.Reveal(1.0),
            feel("Mira", "happy", 1.0),
            say("Mira", "l2_mira_dress", "left"),
            say("Pim", "l2_pim_scarf", "right", { pauseMs = 1800 }),
            say("Mira", "l2_mira_build", "left"),
            story.Ask("opt_paper", {
                { "opt_paper", "IconPaper", paper },
                { "opt_yarn", "IconYarn", yarn },
            }))
    end,
}

function PlayById(id)
    story.SpawnStage("Cottage")
    story.Start(checkpoints, id, { "Mira", "Pim" })
end
