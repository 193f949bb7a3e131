#pragma once

#include "game/common/SingleInstance.h"
#include "game/interface/NetworkTimeOutNotice.h"

namespace Pawmark::Processor {

// The registration every processor shares, the managers' without creation: the first processor of
// its kind that wakes is the one Instance() returns, until it is destroyed; a later one of the same
// kind stays unregistered, so requests keep going to the first. A processor that does more when it
// wakes calls Awake() of this base first.
template <class T>
class RegisteredProcessor : public Common::SingleInstance<T> {
public:
    // The registered processor, or null.
    static T* Instance() { return Common::SingleInstance<T>::Registered(); }

protected:
    void Awake() override {
        Common::SingleInstance<T>::Awake();
        // A processor's request that gets no reply shows the time-out popup, even before anything
        // has made the interface manager.
        Interface::NetworkTimeOutNotice::Install();
    }
};

}  // namespace Pawmark::Processor
