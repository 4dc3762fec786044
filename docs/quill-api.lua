---@meta
-- The host API that level scripts see, for the Lua language server (LuaLS). Definitions only:
-- the game provides the objects. See docs/level-scripting.md.

---@class Vector2
---@field x number
---@field y number
Vector2 = {}
---@return Vector2
function Vector2.New(x, y) end

---@class Vector3
---@field x number
---@field y number
---@field z number
Vector3 = {}
---@return Vector3
function Vector3.New(x, y, z) end

---@class CancellationToken
---@field IsCancellationRequested boolean
---@field CanBeCanceled boolean
CancellationToken = {}
---@return CancellationToken
function CancellationToken.None() end

---@class CancellationSource
---@field Token CancellationToken
---@field IsCancellationRequested boolean
CancellationSource = {}
---@return CancellationSource
function CancellationSource.New() end
function CancellationSource:Cancel() end

---Read-only; an error once its object is gone.
---@class Transform
---@field position Vector3
---@field localPosition Vector3
---@field localScale Vector3
---@field rotation number degrees about z

---@class IActor
---@field Id string
---@field TemplateId string
---@field Transform Transform
local IActor = {}
---@param id string
function IActor:SetId(id) end
function IActor:Dispose() end

---@class Stage
stage = {}
---@param actor IActor
function stage:AddActor(actor) end
---@param actor IActor
function stage:RemoveActor(actor) end
---@param id string
---@return IActor|nil
function stage:GetActor(id) end
---@param id string
---@return boolean
function stage:HasActor(id) end

---@class StageView
local StageView = {}
---(0, 0) for a name the stage lacks.
---@param positionName string
---@return Vector2
function StageView:GetPosition(positionName) end
---Toggles the map object; unless `duration` is -1, toggles it back after `duration` seconds.
---@param name string
---@param duration number
function StageView:SetActiveObject(name, duration) end
---Gathers the points and map objects of every part of the stage again; sets each point's children active or not.
---@param enable boolean
function StageView:GetAllPoints(enable) end
---Adds the children of `parent` to the points; nil adds nothing.
---@param parent Transform|nil
function StageView:GetPoints(parent) end
---Adds the children of `parent` to the map objects; nil adds nothing.
---@param parent Transform|nil
function StageView:GetMapObjects(parent) end

---@class StageViewContainer
---@field StageView StageView|nil nil until SpawnStage has run
view = {}

---@class GameObject
---@field name string
---@field activeSelf boolean

---@class StageAssetLoader
assetLoader = {}
---The id is the catalogue address, which is also the template's root object name.
---@param id string
function assetLoader:RequestTemplate(id) end
function assetLoader:ProcessRequests() end
---@param id string
---@return GameObject
function assetLoader:GetTemplate(id) end
---Releases every template the level loaded; spawning one afterwards is an error.
function assetLoader:Dispose() end

---@class Cameraman2D
---@field Transform Transform
---@field UnitSize number world units shown
camera = {}
---@param actor IActor
---@param duration number seconds to reach full follow
---@param offsetX number
---@param offsetY number
function camera:FollowSingleActor(actor, duration, offsetX, offsetY) end
function camera:UnFollowActor() end
---@param size number
function camera:SetUnitSize(size) end
---@param size number
---@param duration number
function camera:DoScaleCameraFit(size, duration) end
---@param posX number
---@param posY number
function camera:SetPosition(posX, posY) end
---@param limit Vector2 (left, right)
function camera:SetHorizontalLimit(limit) end
---@param limit Vector2 (top, bottom)
function camera:SetVerticalLimit(limit) end
function camera:ResetToDefaultSize() end

---@class Action
local Action = {}
---Starts the action; the game never waits for it.
---@param token? CancellationToken
function Action:Execute(token) end
---@param callback fun()
---@return self
function Action:WhenComplete(callback) end
function Action:Dispose() end

---@class Sequence: Action
local Sequence = {}
---@param action Action
---@return Sequence
function Sequence:Add(action) end

---@class Parallel: Action
local Parallel = {}
---@param action Action
---@return Parallel
function Parallel:Add(action) end

---@class WaitAny: Action
local WaitAny = {}
---@param action Action
---@return WaitAny
function WaitAny:Add(action) end

---@class Choice: Action
local Choice = {}
---@param name string the option's name, as --choose names it
---@param iconName string the catalogue key of its icon
---@param action Action what runs when it is tapped
---@return Choice
function Choice:AddChoice(name, iconName, action) end

---@class TimelineFactory
timelineFactory = {}

---@return Sequence
function timelineFactory:Sequence() end
---@return Parallel
function timelineFactory:Parallel() end
---@return WaitAny
function timelineFactory:WaitAny() end
---@param seconds number
---@return Action
function timelineFactory:WaitSeconds(seconds) end
---@param progress number 0..1
---@return Action
function timelineFactory:DoChangeLevelProgress(progress) end
---@param current integer the checkpoint reached
---@return Action
function timelineFactory:DoChangeLevelCurrentPoint(current) end
---@param stageId string
---@param loader StageAssetLoader
---@param container StageViewContainer
---@return Action
function timelineFactory:SpawnStage(stageId, loader, container) end
---@return Action
function timelineFactory:ClickToPlay() end
---@return Action
function timelineFactory:StopPlaying() end
---@return Action
function timelineFactory:LevelCompleted() end
---@return Action
function timelineFactory:LevelFail() end
---@param duration number
---@return Action
function timelineFactory:DoFadeOut(duration) end
---@param duration number
---@return Action
function timelineFactory:DoFadeIn(duration) end
---@param stageView StageView
---@param name string
---@param duration number -1 to leave it toggled
---@return Action
function timelineFactory:SetActiveMapObject(stageView, name, duration) end
---@param name string
---@param duration? number stops the sound after this many seconds
---@return Action
function timelineFactory:PlaySound(name, duration) end

---@param stage Stage
---@param actorId string
---@param templateId string
---@param loader StageAssetLoader
---@return Action
function timelineFactory:SpawnActor(stage, actorId, templateId, loader) end
---@param stage Stage
---@param actorId string
---@param animName string
---@param loop boolean
---@return Action
function timelineFactory:PlayAnimation(stage, actorId, animName, loop) end
---@param stage Stage
---@param stageView StageView
---@param actorId string
---@param toPoint string
---@param duration number
---@return Action
function timelineFactory:MoveTo(stage, stageView, actorId, toPoint, duration) end
---@param stage Stage
---@param stageView StageView
---@param actorId string
---@param toPoint string
---@param duration number
---@return Action
function timelineFactory:MoveToNoWaitingTime(stage, stageView, actorId, toPoint, duration) end
---@param stage Stage
---@param actorId string
---@param skinName string
---@return Action
function timelineFactory:ChangeSkin(stage, actorId, skinName) end
---@param stage Stage
---@param actorId string
---@param orderLayer integer
---@return Action
function timelineFactory:SetSortingOrder(stage, actorId, orderLayer) end
---@param stage Stage
---@param actorId string
---@return Action
function timelineFactory:SetLocalScale(stage, actorId, scaleX, scaleY, scaleZ) end
---@param stage Stage
---@param actorId string
---@param scale number factor
---@param duration number
---@return Action
function timelineFactory:DoScaleByTime(stage, actorId, scale, duration) end
---@param stage Stage
---@param actorId string
---@return Action
function timelineFactory:DoFlipFace(stage, actorId) end
---@param stage Stage
---@param actorId string
---@param mode integer 0 inside masks, 1 outside, -1 none
---@return Action
function timelineFactory:SetMaskMode(stage, actorId, mode) end

---@param cameraman Cameraman2D
---@param stage Stage
---@param actorId string
---@param duration number
---@param offsetX number
---@param offsetY number
---@return Action
function timelineFactory:FollowSingleActor(cameraman, stage, actorId, duration, offsetX, offsetY) end
---@param cameraman Cameraman2D
---@return Action
function timelineFactory:UnFollowActor(cameraman) end
---@param cameraman Cameraman2D
---@param stageView StageView
---@param pointName string
---@return Action
function timelineFactory:SetCameraPosition(cameraman, stageView, pointName) end
---@param cameraman Cameraman2D
---@return Action
function timelineFactory:SetHorizontalLimit(cameraman, limitPointLeft, limitPointRight) end
---@param cameraman Cameraman2D
---@return Action
function timelineFactory:SetVerticalLimit(cameraman, limitPointTop, limitPointBottom) end
---@param cameraman Cameraman2D
---@return Action
function timelineFactory:SetUnitSize(cameraman, start, finish, duration) end
---@param cameraman Cameraman2D
---@param target number factor of the current size; -1 restores the default size
---@param duration number
---@return Action
function timelineFactory:DoScale(cameraman, target, duration) end
---@param cameraman Cameraman2D
---@param stageView StageView
---@param target string a point name
---@param duration number
---@return Action
function timelineFactory:MovingToTarget(cameraman, stageView, target, duration) end

---@param choiceName string names the choice in logs and traces only
---@return Choice
function timelineFactory:Choice(choiceName) end
---@param localizeId string
---@param autoHide boolean
---@param positionType "left"|"right" the tail's side
---@param fontSize number
---@param typingMs integer the typing budget for the whole text
---@param timeSleep integer the pause after typing, in milliseconds
---@param offsetX number
---@param offsetY number
---@param offsetTailX number
---@return Action
function timelineFactory:ShowDialog(localizeId, autoHide, positionType, fontSize, typingMs, timeSleep, offsetX, offsetY, offsetTailX) end

---Defined by the script: requests the templates the level spawns.
function load() end
---Defined by the script: starts the level from checkpoint `id` (1 is the start).
---@param id integer
function PlayById(id) end
