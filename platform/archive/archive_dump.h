#pragma once
// A property list shown for a developer to read, as indented text or as JSON. A keyed archive is
// shown as its object graph: each top object and everything it reaches, every instance with its
// class chain and its keys as stored, UIDs followed. An object shown once is shown again only as
// a reference to its UID ("#5 (shown above)", {"$ref": 5}), so shared parts and cycles print in
// linear size; short strings and numbers repeat in place. Any other property list is shown as
// it is (JSON: plain values; data as base64 with its length, dates as ISO 8601 text, UIDs as
// {"CF$UID": n}).
//
//   Result<std::string> json = dumpPropertyList(*plist, DumpFormat::Json);

#include <string>

#include "platform/archive/plist_value.h"
#include "platform/result/result.h"

namespace quorlith {

enum class DumpFormat { Text, Json };

// Fails only for a list that claims to be a keyed archive but is not a sound one, or nests
// objects deeper than PlistLimits::kMaxDepth.
Result<std::string> dumpPropertyList(const PlistValue& plist, DumpFormat format);

}  // namespace quorlith
