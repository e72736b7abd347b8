#pragma once
// Templates (a subtree of objects described in content) and scene documents, and turning either into
// live objects.
//
// Object nodes in scene and template files:
//   { "name": "Door", "tag": "Untagged", "active": true,
//     "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//     "components": [ { "type": "Door", "enabled": true, "openTime": 2 } ],
//     "children": [ ... ] }
// or an instance of a template: { "template": "templates/Robot.json", "name": "Robot 2", "position": [...] }.
// A scene file is { "objects": [ nodes ] }; a template file is { "root": node }.
// References to objects and components are paths from the file's roots ("Canvas/Menu/Play").
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/Json.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

class SceneObject;

class Template : public Asset {
public:
    static std::shared_ptr<Template> LoadAsset(const std::filesystem::path& file, const std::string& contentPath, std::string& error);
    // A template from text (tests, generated content). Throws ContentError.
    static std::shared_ptr<Template> FromText(std::string_view json, const std::string& name);

    const JsonValue& RootNode() const { return _doc.Get("root"); }
    const std::string& RootName() const { return _rootName; }
    const std::string& File() const { return _file; }
    size_t MemoryBytes() const override { return _bytes; }
    // What the template's fields name (other templates among them), loaded with it.
    const std::vector<std::shared_ptr<Asset>>& NamedAssets() const { return _assets; }

private:
    friend class ContentBuilder;
    JsonValue _doc;
    std::string _file;
    std::string _rootName;
    size_t _bytes = 0;
    std::vector<std::shared_ptr<Asset>> _assets;  // what the template's fields name
};

// A scene file parsed and checked, with its assets loaded: ready to become objects.
struct SceneDocument {
    std::string file;
    JsonValue doc;
    std::vector<std::shared_ptr<Asset>> assets;
    size_t objectCount = 0;
};

// Parses and checks a scene file and loads its assets; safe on a worker thread. `progress` gets
// 0..1 as the work goes. Returns false with a "file:line:column: message" error.
bool PrepareScene(const std::string& contentPath, SceneDocument& out, std::string& error,
                  const std::function<void(float)>& progress = {});
bool PrepareSceneText(std::string_view json, const std::string& fileName, SceneDocument& out, std::string& error);

// Builds the document's objects without waking them and takes them away again: finds the errors
// only object creation can find (references to objects that are not there). Does the same for
// every template the scene names, directly or through other templates, since code copies some of
// them only much later (a loading panel when a level loads). Throws ContentError.
void CheckSceneReferences(const SceneDocument& document);

// Creates the document's objects in the active scene; they wake at once. Throws ContentError.
std::vector<SceneObject*> InstantiateScene(const SceneDocument& document);

// A copy of the template, named after it + "(Clone)", awake when this returns.
SceneObject* Instantiate(const Template& t, SceneObject* parent = nullptr);
SceneObject* Instantiate(const Template& t, const Vector3& position, const Quaternion& rotation, SceneObject* parent = nullptr);

}  // namespace engine
