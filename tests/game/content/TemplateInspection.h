#pragma once
// What the content tests read of a template file before any component type is registered: the
// component types it names, the stage view's points and map objects, an actor's skeleton.
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Testing {

struct TemplateInspection {
    std::string error;  // the file is not a readable object tree
    std::string rootName;
    std::set<std::string> componentTypes;
    // The stage view's lists, by object name; paths that name no object of the file are listed
    // in `unresolved`.
    std::set<std::string> points;
    std::set<std::string> mapObjects;
    std::vector<std::string> unresolved;
    std::string skeleton;  // the skeleton address of an actor's SkeletonAnimation
    std::set<std::string> localizedIds;  // the text ids of its localized labels
};

TemplateInspection InspectTemplate(std::string_view text);

}  // namespace Testing
