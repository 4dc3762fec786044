#pragma once
// The rows of one sheet by id, in sheet order.
#include "data/sheet/RSDObject.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Kestra::Sheet {

class RSDSheetRows {
public:
    // False, and nothing added, when the id is taken.
    bool Add(std::string id, std::shared_ptr<RSDObject> row) {
        if (!index_.try_emplace(id, rows_.size()).second) return false;
        ids_.push_back(std::move(id));
        rows_.push_back(std::move(row));
        return true;
    }

    std::shared_ptr<RSDObject> Find(std::string_view id) const {
        auto it = index_.find(id);
        return it == index_.end() ? nullptr : rows_[it->second];
    }

    const std::vector<std::shared_ptr<RSDObject>>& Rows() const { return rows_; }
    const std::vector<std::string>& Ids() const { return ids_; }
    size_t Count() const { return rows_.size(); }

private:
    std::vector<std::string> ids_;
    std::vector<std::shared_ptr<RSDObject>> rows_;
    std::map<std::string, size_t, std::less<>> index_;
};

// Every parsed sheet by name.
using RSDSheetMap = std::map<std::string, RSDSheetRows, std::less<>>;

}  // namespace Kestra::Sheet
