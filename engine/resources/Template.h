#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/io/DataReader.h"
#include "engine/math/Vector3.h"

class GameObject;
class Transform;

// What a template's builder gets: the template's name and data, and the parent to build under.
struct TemplateContext {
  const std::string& path;     // "Items/Pistol"
  const std::string& name;     // "Pistol"
  const std::string& file;     // the data file, for messages ("" when the template has none)
  const nlohmann::json& data;  // the data file's object (empty when there is none)
  Transform* parent;           // create the root under this (null: a root of the active scene)
  // A reader of the data that reports problems against the file.
  DataReader Reader() const { return DataReader(data, file.empty() ? path : file); }
};

// Makes the template's object hierarchy and returns its root (null when it cannot).
using TemplateBuilder = std::function<GameObject*(const TemplateContext&)>;

// A loaded template ("prefab"): a builder plus its data, cached for the whole process.
// Copies are cheap handles to the one cached template; an empty handle stands for a
// resource that does not exist.
class Template {
 public:
  Template() = default;

  explicit operator bool() const { return entry_ != nullptr; }
  // True when both name the same cached template (or both are empty).
  bool operator==(const Template& other) const { return entry_ == other.entry_; }

  const std::string& Path() const;
  const std::string& Name() const;
  const std::string& File() const;
  const nlohmann::json& Data() const;
  DataReader Reader() const;
  // The builder's name ("" for a data-only template).
  const std::string& BuilderName() const;

  // A template of the named builder with no data file, so every field takes the builder's
  // built-in default: the stand-in for a data file that cannot be read. path names it in
  // messages ("Enemies/Enemy").
  static Template OfBuilder(const std::string& path, const std::string& builder);
  // A template of the builder with its data file's object (Resources caches them).
  static Template OfData(const std::string& path, const std::string& builder, const std::string& file,
                         nlohmann::json data);

  // Builds a copy as one creation batch: its components get OnCreate and OnEnable once the
  // whole hierarchy exists. This overload keeps the pose the builder gave (local to parent).
  GameObject* Instantiate(Transform* parent = nullptr) const;
  // The same, with the root placed at a world position and rotation (degrees) before any
  // of its components hear of it.
  GameObject* Instantiate(Vector3 position, float rotationDegrees, Transform* parent = nullptr) const;

 private:
  struct Entry;
  explicit Template(std::shared_ptr<const Entry> entry);
  GameObject* Build(Transform* parent, const Vector3* position, float rotationDegrees) const;
  std::shared_ptr<const Entry> entry_;
};
