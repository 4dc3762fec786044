#pragma once
// Which dialog of a class a caller asks for.
#include <cstdint>
#include <string>

namespace Kestra::UI {

enum class DialogId : int32_t {
    GenericOk = 0,
    GenericYesNo = 1,
    GenericAutoHide = 2,
    GenericSliderValue = 3,
    QuestComplete = 100,
    ReceiveLootPopup = 101,
    PatchNotes = 200,
    Rate = 300,
};

// The member's name ("GenericOk"), or its number for a value outside the enumeration.
std::string DialogIdName(DialogId id);

}  // namespace Kestra::UI
