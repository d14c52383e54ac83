#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TObject {
public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* sender)>;

// A named part that its owner destroys. Ownership is handed over only once
// the part is fully constructed (InsertComponent), so a constructor that
// fails leaves the owner as it was.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner) : owner_(owner) {}
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return owner_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    template <typename Component>
    Component* InsertComponent(std::unique_ptr<Component> component) {
        Component* raw = component.get();
        components_.push_back(std::move(component));
        return raw;
    }

protected:
    // Destroys the owned parts, newest first, before the owner's own members.
    void DestroyComponents() {
        while (!components_.empty()) components_.pop_back();
    }

private:
    TComponent* owner_;
    std::string name_;
    std::vector<std::unique_ptr<TComponent>> components_;
};
