#pragma once
// The full name of a C++ type in the dotted form the game writes in its logs and object names
// ("VexaFramework.Network.NetworkClient"): the demangled name with "::" written as ".".
#include <string>
#include <typeinfo>

namespace VexaFramework {

std::string DottedTypeName(const std::type_info& type);

template <class T>
const std::string& TypeFullName() {
    static const std::string name = DottedTypeName(typeid(T));
    return name;
}

}  // namespace VexaFramework
