/*
 * Implements templates as shared handles to an immutable record and builds objects from them.
 * OfBuilder is OfData with an empty object, and both Instantiate overloads end in Build, which
 * looks the builder up by name, runs it inside one creation batch and places the root if a pose
 * was given. An empty handle, a data-only template and an unregistered builder are logged and give
 * null.
 */
#include "engine/resources/Template.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/core/Console.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"

namespace {

// The getters return references, so an empty handle needs an object that outlives the call.
const std::string& EmptyText() {
  static const std::string empty;
  return empty;
}

const nlohmann::json& EmptyObject() {
  static const nlohmann::json empty = nlohmann::json::object();
  return empty;
}

}  // namespace

struct Template::Entry {
  std::string path;
  std::string name;
  std::string file;
  nlohmann::json data = nlohmann::json::object();
  std::string builder;
};

Template::Template(std::shared_ptr<const Entry> entry) : entry_(std::move(entry)) {}

const std::string& Template::Path() const { return entry_ ? entry_->path : EmptyText(); }
const std::string& Template::Name() const { return entry_ ? entry_->name : EmptyText(); }
const std::string& Template::File() const { return entry_ ? entry_->file : EmptyText(); }
const std::string& Template::BuilderName() const { return entry_ ? entry_->builder : EmptyText(); }
const nlohmann::json& Template::Data() const { return entry_ ? entry_->data : EmptyObject(); }

Template Template::OfBuilder(const std::string& path, const std::string& builder) {
  return OfData(path, builder, std::string(), nlohmann::json::object());
}

Template Template::OfData(const std::string& path, const std::string& builder, const std::string& file,
                          nlohmann::json data) {
  auto entry = std::make_shared<Entry>();
  entry->path = path;
  const auto slash = path.rfind('/');
  // "Items/Pistol" is named "Pistol"; a path without a slash is its own name.
  entry->name = slash == std::string::npos ? path : path.substr(slash + 1);
  entry->file = file;
  entry->data = std::move(data);
  entry->builder = builder;
  return Template(std::move(entry));
}

DataReader Template::Reader() const { return DataReader(Data(), File().empty() ? Path() : File()); }

GameObject* Template::Instantiate(Transform* parent) const { return Build(parent, nullptr, 0.0f); }

GameObject* Template::Instantiate(Vector3 position, float rotationDegrees, Transform* parent) const {
  return Build(parent, &position, rotationDegrees);
}

GameObject* Template::Build(Transform* parent, const Vector3* position, float rotationDegrees) const {
  if (!entry_) {
    Console::Error("Resources: cannot instantiate an empty template");
    return nullptr;
  }
  if (entry_->builder.empty()) {
    Console::Error(fmt::format("Resources: {} is data only and has no builder to instantiate", entry_->path));
    return nullptr;
  }
  // Looked up at each build, so a builder registered or replaced after loading takes effect on
  // cached templates.
  const TemplateBuilder builder = Resources::FindBuilder(entry_->builder);
  if (!builder) {
    Console::Error(
        fmt::format("Resources: {} needs the builder \"{}\", which is not registered", entry_->path, entry_->builder));
    return nullptr;
  }
  const Entry& e = *entry_;
  // The leading :: picks the global function, which this class's own Instantiate would otherwise
  // hide.
  GameObject* made = ::Instantiate([&]() -> GameObject* {
    // The context lives only for this call and holds references, so a builder that wants to keep
    // the data has to copy it.
    const TemplateContext context{e.path, e.name, e.file, e.data, parent};
    GameObject* root = nullptr;
    // Only JSON errors, such as a value of the wrong type, are turned into a failed build; other
    // exceptions pass through this handler.
    try {
      root = builder(context);
    } catch (const nlohmann::json::exception& error) {
      Console::Error(fmt::format("Resources: building {} failed: {}", e.path, error.what()));
      return nullptr;
    }
    if (root != nullptr && position != nullptr) {
      root->transform()->SetPosition(*position);
      root->transform()->SetRotation(rotationDegrees);
    }
    return root;
  });
  if (made == nullptr) Console::Error(fmt::format("Resources: the builder of {} made nothing", e.path));
  return made;
}
