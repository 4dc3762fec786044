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
        if (!_index.try_emplace(id, _rows.size()).second) return false;
        _ids.push_back(std::move(id));
        _rows.push_back(std::move(row));
        return true;
    }

    std::shared_ptr<RSDObject> Find(std::string_view id) const {
        auto it = _index.find(id);
        return it == _index.end() ? nullptr : _rows[it->second];
    }

    const std::vector<std::shared_ptr<RSDObject>>& Rows() const { return _rows; }
    const std::vector<std::string>& Ids() const { return _ids; }
    size_t Count() const { return _rows.size(); }

private:
    std::vector<std::string> _ids;
    std::vector<std::shared_ptr<RSDObject>> _rows;
    std::map<std::string, size_t, std::less<>> _index;
};

// Every parsed sheet by name.
using RSDSheetMap = std::map<std::string, RSDSheetRows, std::less<>>;

}  // namespace Kestra::Sheet
