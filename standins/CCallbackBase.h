// A registered receiver of one kind of store callback record.
#pragma once

class CCallbackBase {
public:
    CCallbackBase() = default;
    CCallbackBase(const CCallbackBase&) = delete;
    CCallbackBase& operator=(const CCallbackBase&) = delete;
    virtual ~CCallbackBase() = default;

    // param points at a record of the kind named by getICallback.
    virtual void Run(void* param) = 0;
    int getICallback() const { return m_iCallback; }

protected:
    int m_iCallback = 0;
};
