#pragma once
// A drop list or a box with a drop list as a screen reader reads it: named by what it is for (its
// prompt or tip), its value the entry it shows. (The toolkit names such a box by its entry on this
// system, so the drives of the directory picker were read as "/".)

#include "platform/view/accessiblecontainer.h"

class QComboBox;

class DropListAccessible : public AccessibleContainer
{
public:
    explicit DropListAccessible(QComboBox* combo);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& action) override;

protected:
    QList<QWidget*> shownChildren() const override; // its list, and its entry when it has one

private:
    QComboBox* combo() const;
};
