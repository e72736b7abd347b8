/*
 * Turns scene and template JSON into live objects in two stages. Preparing checks the document and
 * loads the assets it names without placing objects in the world. Building creates held objects,
 * sets their fields once the objects of that file exist, runs the type checks and only then
 * releases them so that hooks run. ContentBuilder walks the nodes in both stages and carries work
 * between passes in lists that point into the JSON, so the document must outlive the builder.
 * Building relies on checks made while preparing, so a document has to be prepared first.
 */
#include "engine/content/Template.h"

#include <iterator>
#include <set>
#include <string_view>
#include <thread>

#include "engine/content/ContentError.h"
#include "engine/content/Reflection.h"
#include "engine/core/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
constexpr std::string_view NODE_KEYS[] = {"name", "tag", "active", "position", "rotation", "scale", "components", "children", "template", "overrides"};

bool IsNodeKey(std::string_view key) {
    for (auto k : NODE_KEYS)
        if (k == key) return true;
    return false;
}

// Templates being loaded on this thread, to refuse a template that contains itself.
thread_local std::set<std::string> t_loadingTemplates;
}  // namespace

// Walks object nodes, either to check them and load their assets (preparing) or to build objects.
class ContentBuilder : public LoadContext {
public:
    explicit ContentBuilder(std::string file) : LoadContext(std::move(file)) {}

    // Splits the path at its first slash: "/Canvas/MainMenu/Play" looks for a root named "Canvas"
    // and then for "MainMenu/Play" below it. Roots may share a name, so a failed search goes on to
    // the next one. The caller must have made sure that path is a text.
    SceneObject* ResolveObject(const JsonValue& path) override {
        std::string_view p = path.AsString();
        while (!p.empty() && p.front() == '/') p.remove_prefix(1);
        size_t slash = p.find('/');
        std::string_view rootName = p.substr(0, slash);
        std::string_view rest = slash == std::string_view::npos ? std::string_view{} : p.substr(slash + 1);
        for (SceneObject* root : _roots) {
            if (root->Name() != rootName) continue;
            SceneObject* found = rest.empty() ? root : root->Find(rest);
            if (found) return found;
        }
        Fail(path, "no object at \"" + std::string(path.AsString()) + "\"");
    }

    // Checks a node and everything under it; loads the assets it names.
    void Prepare(const JsonValue& node, size_t& objects, const std::function<void()>& onComponent) {
        if (!node.IsObject()) Fail(node, "expected an object description");
        ++objects;
        for (const auto& [key, value] : node.Members()) {
            if (!IsNodeKey(key)) Fail(value, "unknown object property \"" + key + "\"");
        }
        CheckCommon(node);
        if (const JsonValue* t = node.Find("template")) {
            for (const char* forbidden : {"components", "children"})
                if (const JsonValue* v = node.Find(forbidden)) Fail(*v, std::string("a template instance cannot add ") + forbidden);
            // Loading a template prepares it in turn, so nested files are checked all the way down
            // and their errors surface here, at the "template" value.
            LoadAsset<Template>(*t);
            if (const JsonValue* o = node.Find("overrides")) CheckOverrides(*o);
            return;
        }
        if (const JsonValue* o = node.Find("overrides")) Fail(*o, "only a template instance has overrides");
        if (const JsonValue* comps = node.Find("components")) {
            if (!comps->IsArray()) Fail(*comps, "expected a list of components");
            for (const JsonValue& c : comps->Items()) {
                PrepareComponent(c);
                if (onComponent) onComponent();
            }
        }
        if (const JsonValue* children = node.Find("children")) {
            if (!children->IsArray()) Fail(*children, "expected a list of objects");
            for (const JsonValue& child : children->Items()) Prepare(child, objects, onComponent);
        }
    }

    // Pass 1: objects and components, held (no hooks yet). Fields wait for pass 2.
    SceneObject* Build(const JsonValue& node, SceneObject* parent) {
        SceneObject* o = nullptr;
        if (const JsonValue* t = node.Find("template")) {
            // LoadAsset also adds the template to this builder's kept assets. The checks taken
            // from inner below point into the template's JSON, which must still be there after
            // tmpl has gone out of scope.
            auto tmpl = LoadAsset<Template>(*t);
            // A builder of its own keeps the template's roots apart: paths inside the template are
            // looked up from the template's root, and errors name the template's file.
            ContentBuilder inner(tmpl->File());
            o = inner.BuildRoot(tmpl->RootNode(), parent);
            // Has to come before ApplyCommon gives the instance its name, since references inside
            // the template find the root by the name the template gave it.
            inner.ApplyFields();
            // Checked once this file has placed the instance too (its scale counts).
            std::move(inner._checks.begin(), inner._checks.end(), std::back_inserter(_checks));
            // Overrides may name objects of this file not built yet: they wait for pass 2.
            if (const JsonValue* overrides = node.Find("overrides")) _overrides.push_back({o, overrides});
        } else {
            const JsonValue& name = node.Get("name");
            o = World::Get().CreateHeld(name.IsString() ? name.AsString() : "Object", parent);
        }
        // For an instance this runs on top of the template's own settings: properties the node
        // leaves out keep the template's values.
        ApplyCommon(*o, node);
        if (!node.Has("template")) {
            if (const JsonValue* comps = node.Find("components")) {
                for (const JsonValue& c : comps->Items()) {
                    const TypeInfo* type = FindType(c);
                    // create is empty for a type that is abstract or has no default constructor.
                    // Preparing lets such a type pass without reading its field values.
                    if (!type->create) Fail(c.Get("type"), "\"" + type->name + "\" cannot be created from content");
                    std::unique_ptr<Component> component = type->create();
                    Component* raw = o->AddComponent(std::move(component));
                    _pending.push_back({raw, type, &c});
                }
            }
            if (const JsonValue* children = node.Find("children")) {
                for (const JsonValue& child : children->Items()) Build(child, o);
            }
        }
        return o;
    }

    SceneObject* BuildRoot(const JsonValue& node, SceneObject* parent) {
        SceneObject* o = Build(node, parent);
        _roots.push_back(o);
        return o;
    }

    // Pass 2: fields (references resolve now that every object exists) and enabled flags.
    void ApplyFields() {
        for (const Pending& p : _pending) {
            for (const auto& [key, value] : p.node->Members()) {
                if (key == "type") continue;
                if (key == "enabled") {
                    if (!value.IsBool()) Fail(value, "expected true or false");
                    // Only a Behaviour can be disabled; on other components the flag is checked
                    // and has no effect.
                    if (auto* b = dynamic_cast<Behaviour*>(p.component)) b->SetEnabled(value.AsBool());
                    continue;
                }
                const FieldInfo* f = p.type->FindField(key);
                f->read(*p.component, value, *this);
            }
            if (!p.type->checks.empty()) _checks.push_back({p.component, p.type, p.node, File()});
        }
        // Overrides come after the fields of this file, and the template's own fields were set
        // during Build. An override therefore replaces the template's value.
        for (const auto& [root, list] : _overrides) ApplyOverrides(*root, *list);
        _overrides.clear();
    }

    // Pass 3, on the outermost file only: the type checks of every component built, templates'
    // included, now that every field and transform is final.
    void RunChecks() const {
        for (const Checked& c : _checks) {
            for (const auto& check : c.type->checks) {
                const std::optional<ContentProblem> problem = check(*c.component);
                if (!problem) continue;
                // The field may be absent from the JSON, left at its default or set by an
                // override; the error then points at the component's description.
                const JsonValue* at = problem->field.empty() ? nullptr : c.node->Find(problem->field);
                // Thrown directly and not through Fail, which would name this builder's file where
                // c.file may be a template's.
                throw ContentError(c.file, (at ? *at : *c.node).Pos(),
                                   c.type->name + " on \"" + c.component->Object().Path() + "\": " + problem->message);
            }
        }
    }

    void AddRoot(SceneObject* o) { _roots.push_back(o); }
    const std::vector<SceneObject*>& Roots() const { return _roots; }

private:
    // A component whose fields are still to be set. The object owns the component and the document
    // owns the node; neither pointer keeps anything alive.
    struct Pending {
        Component* component;
        const TypeInfo* type;
        const JsonValue* node;
    };

    const TypeInfo* FindType(const JsonValue& c) {
        if (!c.IsObject()) Fail(c, "expected a component description");
        const JsonValue& type = c.Get("type");
        if (!type.IsString()) Fail(c, "a component needs a \"type\"");
        const TypeInfo* info = TypeRegistry::Get().Find(type.AsString());
        if (!info) Fail(type, "unknown component type \"" + type.AsString() + "\"");
        return info;
    }

    void PrepareComponent(const JsonValue& c) {
        const TypeInfo* type = FindType(c);
        // A throwaway component takes the values, so the codecs and setters do their real checking
        // before any object exists. It never joins an object, so a setter registered through
        // Property must cope with a component that has none.
        std::unique_ptr<Component> probe = type->create ? type->create() : nullptr;
        for (const auto& [key, value] : c.Members()) {
            if (key == "type") continue;
            if (key == "enabled") {
                if (!value.IsBool()) Fail(value, "expected true or false");
                continue;
            }
            const FieldInfo* f = type->FindField(key);
            if (!f) Fail(value, "\"" + type->name + "\" has no field \"" + key + "\"");
            if (probe) {
                // While the flag is set, the codecs for object references and callbacks check only
                // the outer form and skip ResolveObject, which has no roots to search yet. Asset
                // fields load for real and stay in the kept assets.
                SetPreparing(true);
                f->read(*probe, value, *this);
                SetPreparing(false);
            }
        }
    }

    // Field values set on one instance of a template:
    //   "overrides": [{"object": "Label", "component": "Text", "field": "text", "value": "Play"}]
    // "object" is a path below the instance's root ("" or absent: the root itself).
    void CheckOverrides(const JsonValue& list) {
        if (!list.IsArray()) Fail(list, "expected a list of overrides");
        for (const JsonValue& o : list.Items()) {
            if (!o.IsObject()) Fail(o, "expected {\"object\", \"component\", \"field\", \"value\"}");
            for (const auto& [key, value] : o.Members())
                if (key != "object" && key != "component" && key != "field" && key != "value") Fail(value, "unknown override property \"" + key + "\"");
            if (o.Has("object") && !o.Get("object").IsString()) Fail(o.Get("object"), "expected a path");
            const JsonValue& type = o.Get("component");
            if (!type.IsString()) Fail(o, "an override needs a \"component\" type");
            const TypeInfo* info = TypeRegistry::Get().Find(type.AsString());
            if (!info) Fail(type, "unknown component type \"" + type.AsString() + "\"");
            const JsonValue& field = o.Get("field");
            if (!field.IsString()) Fail(o, "an override needs a \"field\"");
            const FieldInfo* f = info->FindField(field.AsString());
            if (!f) Fail(field, "\"" + info->name + "\" has no field \"" + field.AsString() + "\"");
            if (!o.Has("value")) Fail(o, "an override needs a \"value\"");
            // Only the assets are dealt with here. Whether the target exists in the template and
            // whether the value suits the field comes out in ApplyOverrides.
            if (f->preload) f->preload(o.Get("value"), *this);
        }
    }

    void ApplyOverrides(SceneObject& root, const JsonValue& list) {
        for (const JsonValue& o : list.Items()) {
            std::string path = o.Get("object").IsString() ? o.Get("object").AsString() : std::string();
            SceneObject* target = path.empty() ? &root : root.Find(path);
            if (!target) Fail(o.Get("object"), "the template has no object \"" + path + "\"");
            const TypeInfo* info = TypeRegistry::Get().Find(o.Get("component").AsString());
            Component* component = nullptr;
            for (const auto& c : target->Components())
                if (c->Type() == info) component = c.get();
            if (!component) Fail(o.Get("component"), "\"" + path + "\" has no " + info->name);
            // Read with the outer builder: an object path in the value starts from the roots of
            // the file that holds the override, not from the template's root. CheckOverrides has
            // already made sure that the field exists.
            info->FindField(o.Get("field").AsString())->read(*component, o.Get("value"), *this);
        }
    }

    void CheckCommon(const JsonValue& node) {
        if (const JsonValue* v = node.Find("name"); v && !v->IsString()) Fail(*v, "expected a text");
        if (const JsonValue* v = node.Find("tag"); v && !v->IsString()) Fail(*v, "expected a text");
        if (const JsonValue* v = node.Find("active"); v && !v->IsBool()) Fail(*v, "expected true or false");
        // The codecs are run for their errors alone and the results dropped. ApplyCommon reads the
        // values again and relies on the checks above for name, tag and active.
        Vector3 scratch;
        Quaternion q;
        if (const JsonValue* v = node.Find("position")) FieldCodec<Vector3>::Read(scratch, *v, *this);
        if (const JsonValue* v = node.Find("scale")) FieldCodec<Vector3>::Read(scratch, *v, *this);
        if (const JsonValue* v = node.Find("rotation")) FieldCodec<Quaternion>::Read(q, *v, *this);
    }

    void ApplyCommon(SceneObject& o, const JsonValue& node) {
        if (const JsonValue* v = node.Find("name")) o.SetName(v->AsString());
        if (const JsonValue* v = node.Find("tag")) o.SetTag(v->AsString());
        Transform& t = o.GetTransform();
        if (const JsonValue* v = node.Find("position")) {
            Vector3 p;
            FieldCodec<Vector3>::Read(p, *v, *this);
            t.SetLocalPosition(p);
        }
        if (const JsonValue* v = node.Find("rotation")) {
            Quaternion q;
            FieldCodec<Quaternion>::Read(q, *v, *this);
            t.SetLocalRotation(q);
        }
        if (const JsonValue* v = node.Find("scale")) {
            Vector3 s;
            FieldCodec<Vector3>::Read(s, *v, *this);
            t.SetLocalScale(s);
        }
        if (const JsonValue* v = node.Find("active")) o.SetActive(v->AsBool());
    }

    // What RunChecks needs after the builder that recorded it is gone, hence a copy of the file
    // name: a template's entries move to the builder of the outer file.
    struct Checked {
        Component* component;
        const TypeInfo* type;
        const JsonValue* node;
        std::string file;
    };

    std::vector<SceneObject*> _roots;
    std::vector<Pending> _pending;
    std::vector<Checked> _checks;
    std::vector<std::pair<SceneObject*, const JsonValue*>> _overrides;
};

// ---- Template ----

namespace {
void PrepareTemplate(const JsonValue& doc, const std::string& file, std::vector<std::shared_ptr<Asset>>& keep, std::string& rootName) {
    ContentBuilder b(file);
    if (!doc.IsObject()) b.Fail(doc, "a template file is an object with a \"root\"");
    for (const auto& [key, value] : doc.Members())
        if (key != "root") b.Fail(value, "unknown template property \"" + key + "\"");
    const JsonValue& root = doc.Get("root");
    if (!root.IsObject()) b.Fail(doc, "a template file needs a \"root\" object");
    size_t objects = 0;
    b.Prepare(root, objects, {});
    // Shares ownership with the template, so the assets stay loaded after this builder is gone.
    keep = b.KeptAssets();
    rootName = root.Get("name").IsString() ? root.Get("name").AsString() : "Object";
}
}  // namespace

std::shared_ptr<Template> Template::LoadAsset(const std::filesystem::path& file, const std::string& contentPath, std::string& error) {
    // Nested loads run on the same thread: if A names B and B names A, loading A puts A in the
    // set, loads B, and finds A there when B asks for it. The set is per thread, so two threads
    // loading one template are not taken for a cycle.
    if (t_loadingTemplates.count(contentPath)) {
        error = "template \"" + contentPath + "\" contains itself";
        return nullptr;
    }
    t_loadingTemplates.insert(contentPath);
    // Takes the path out of the set on each way out, errors included; a path left behind would
    // make a later load on this thread fail as a cycle.
    struct Leave {
        const std::string& path;
        ~Leave() { t_loadingTemplates.erase(path); }
    } leave{contentPath};

    auto t = std::make_shared<Template>();
    JsonError jerr;
    if (!ParseJsonFile(file, t->_doc, jerr)) {
        error = FormatPos(contentPath, jerr.pos) + ": " + jerr.message;
        return nullptr;
    }
    t->_file = contentPath;
    std::error_code ec;
    t->_bytes = static_cast<size_t>(std::filesystem::file_size(file, ec));
    // ContentError stops here and becomes text. LoadContext::LoadAsset throws it anew at the place
    // that named this template, so a nested error gathers a position in each file on its way up.
    try {
        PrepareTemplate(t->_doc, contentPath, t->_assets, t->_rootName);
    } catch (const ContentError& e) {
        error = e.what();
        return nullptr;
    }
    return t;
}

std::shared_ptr<Template> Template::FromText(std::string_view json, const std::string& name) {
    auto t = std::make_shared<Template>();
    JsonError jerr;
    if (!ParseJson(json, t->_doc, jerr)) throw ContentError(name, jerr.pos, jerr.message);
    t->_file = name;
    t->_bytes = json.size();
    PrepareTemplate(t->_doc, name, t->_assets, t->_rootName);
    return t;
}

// ---- Scenes ----

namespace {
bool PrepareDocument(SceneDocument& out, std::string& error, const std::function<void(float)>& progress) {
    ContentBuilder b(out.file);
    try {
        const JsonValue& doc = out.doc;
        if (!doc.IsObject()) b.Fail(doc, "a scene file is an object with \"objects\"");
        for (const auto& [key, value] : doc.Members())
            if (key != "objects") b.Fail(value, "unknown scene property \"" + key + "\"");
        const JsonValue& objects = doc.Get("objects");
        if (!objects.IsArray()) b.Fail(doc, "a scene file needs an \"objects\" list");
        // Count components first so progress moves evenly.
        size_t total = 0;
        std::vector<const JsonValue*> stack;
        for (const JsonValue& n : objects.Items()) stack.push_back(&n);
        while (!stack.empty()) {
            const JsonValue* n = stack.back();
            stack.pop_back();
            if (!n->IsObject()) continue;
            total += n->Get("components").IsArray() ? n->Get("components").Size() : 0;
            total += n->Has("template") ? 1 : 0;
            if (n->Get("children").IsArray())
                for (const JsonValue& c : n->Get("children").Items()) stack.push_back(&c);
        }
        size_t done = 0;
        auto step = [&] {
            ++done;
            // The first tenth is reported before the walk and the rest is shared out over the
            // steps: 2 of 4 steps give 0.1 + 0.9 * 0.5 = 0.55.
            if (progress && total > 0) progress(0.1f + 0.9f * static_cast<float>(done) / static_cast<float>(total));
        };
        if (progress) progress(0.1f);
        size_t count = 0;
        for (const JsonValue& n : objects.Items()) {
            size_t before = b.KeptAssets().size();
            b.Prepare(n, count, step);
            if (n.IsObject() && n.Has("template") && b.KeptAssets().size() > before) step();
        }
        out.objectCount = count;
        out.assets = b.KeptAssets();
        if (progress) progress(1.0f);
        return true;
    } catch (const ContentError& e) {
        error = e.what();
        return false;
    }
}
}  // namespace

bool PrepareScene(const std::string& contentPath, SceneDocument& out, std::string& error, const std::function<void(float)>& progress) {
    std::filesystem::path file;
    if (!Assets::Resolve(contentPath, file, error)) return false;
    // Clears what an earlier load left in out. A path that cannot be resolved returns before this
    // and leaves out as it was.
    out = SceneDocument{};
    out.file = Assets::Normalize(contentPath);
    JsonError jerr;
    if (!ParseJsonFile(file, out.doc, jerr)) {
        error = FormatPos(out.file, jerr.pos) + ": " + jerr.message;
        return false;
    }
    return PrepareDocument(out, error, progress);
}

bool PrepareSceneText(std::string_view json, const std::string& fileName, SceneDocument& out, std::string& error) {
    out = SceneDocument{};
    out.file = fileName;
    JsonError jerr;
    if (!ParseJson(json, out.doc, jerr)) {
        error = FormatPos(fileName, jerr.pos) + ": " + jerr.message;
        return false;
    }
    return PrepareDocument(out, error, {});
}

namespace {
// Builds under held roots and sets fields; no hook has run yet. On a content error the
// half-built objects go again without having run any hook.
std::vector<SceneObject*> BuildHeld(ContentBuilder& b, const std::vector<const JsonValue*>& nodes, SceneObject* parent) {
    std::vector<SceneObject*> built;
    try {
        // All roots are built before fields are set, so a field in the first root can refer to an
        // object under the last. The checks need the final transforms and fields, so they come
        // after both.
        for (const JsonValue* n : nodes) built.push_back(b.BuildRoot(*n, parent));
        b.ApplyFields();
        b.RunChecks();
    } catch (...) {
        for (SceneObject* o : built) World::Get().DestroyImmediate(o);
        throw;
    }
    return built;
}

std::vector<const JsonValue*> SceneNodes(const SceneDocument& document) {
    std::vector<const JsonValue*> nodes;
    // Points into the document, which must stay unchanged while the nodes are in use. Only for a
    // prepared document: "objects" is taken to be a list.
    for (const JsonValue& n : document.doc.Get("objects").Items()) nodes.push_back(&n);
    return nodes;
}

SceneObject* BuildCopy(const Template& t, SceneObject* parent) {
    ContentBuilder b(t.File());
    SceneObject* o = BuildHeld(b, {&t.RootNode()}, parent).front();
    // Renamed after the build because references inside the template look for the root by its own
    // name. "Door" becomes "Door(Clone)".
    o->SetName(t.RootName() + "(Clone)");
    return o;
}
}  // namespace

// A trial run of the build: references are resolved for real, a bad one throws ContentError, and
// the objects are thrown away.
void CheckSceneReferences(const SceneDocument& document) {
    ContentBuilder b(document.file);
    // Never released, so no hook ran; destroying them runs none either.
    for (SceneObject* o : BuildHeld(b, SceneNodes(document), nullptr)) World::Get().DestroyImmediate(o);

    // A template named only by a field is not built with the scene, so templates are built here
    // one by one, along with those they name in turn. The set lets each template through once,
    // which saves work and ends the walk.
    std::set<const Template*> checked;
    std::vector<const Asset*> named;
    for (const auto& asset : document.assets) named.push_back(asset.get());
    while (!named.empty()) {
        const auto* t = dynamic_cast<const Template*>(named.back());
        named.pop_back();
        if (!t || !checked.insert(t).second) continue;
        ContentBuilder copy(t->File());
        for (SceneObject* o : BuildHeld(copy, {&t->RootNode()}, nullptr)) World::Get().DestroyImmediate(o);
        for (const auto& asset : t->NamedAssets()) named.push_back(asset.get());
    }
}

std::vector<SceneObject*> InstantiateScene(const SceneDocument& document) {
    ContentBuilder b(document.file);
    // Nothing is released until the whole scene is built, so a hook in the first root already
    // finds the last one with its fields set.
    std::vector<SceneObject*> built = BuildHeld(b, SceneNodes(document), nullptr);
    for (SceneObject* o : built) World::Get().Release(*o);  // everything wakes in order
    return built;
}

SceneObject* Instantiate(const Template& t, SceneObject* parent) {
    SceneObject* o = BuildCopy(t, parent);
    World::Get().Release(*o);
    return o;
}

SceneObject* Instantiate(const Template& t, const Vector3& position, const Quaternion& rotation, SceneObject* parent) {
    // The position and rotation given here replace those from the template; its scale stays. The
    // type checks have already run inside BuildCopy, against the template's own placement.
    SceneObject* o = BuildCopy(t, parent);
    // Placed before it wakes, so its first hooks see where it stands.
    o->GetTransform().SetPosition(position);
    o->GetTransform().SetRotation(rotation);
    World::Get().Release(*o);
    return o;
}

}  // namespace engine
