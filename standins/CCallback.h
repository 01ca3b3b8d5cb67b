// A member-function receiver of one callback record type, registered for its lifetime.
#pragma once

#include "CCallbackBase.h"
#include "SteamApi.h"

template <class T, class P> class CCallback final : public CCallbackBase {
public:
    typedef void (T::*func_t)(P*);

    CCallback(T* obj, func_t func) : m_pObj(obj), m_Func(func) {
        m_iCallback = P::k_iCallback;
        SteamAPI_RegisterCallback(this, P::k_iCallback);
    }
    ~CCallback() override { SteamAPI_UnregisterCallback(this); }

    void Run(void* param) override { (m_pObj->*m_Func)(static_cast<P*>(param)); }

private:
    T* m_pObj;
    func_t m_Func;
};
