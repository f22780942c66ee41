#pragma once
// Fits a list's columns to what they show: Ctrl+0 in the list makes each column as wide as its
// widest text (header included), in the list's font.

class QueueBase;

class ColumnAutoSizer
{
public:
    void Init();
    void SetList(int listControl, QueueBase& queue);
    // 1 when the event was the fitting key and the columns were fitted.
    int HandleEvent();
    void Shutdown();

    // Every column to its widest text.
    void fitColumns();

private:
    int m_control = 0;
};
