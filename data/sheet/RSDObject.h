#pragma once
// The base of every sheet row class: rows are made by the row class's registered factory and kept
// by the asset as shared RSDObjects.
namespace Kestra::Sheet {

class RSDObject {
public:
    virtual ~RSDObject() = default;
};

}  // namespace Kestra::Sheet
