#pragma once
// A drop list or a box with a drop list as a screen reader reads it: named by what it is for (its
// prompt or tip), its value the entry it shows. (The toolkit names such a box by its entry on this
// system, so the drives of the directory picker were read as "/".)

#include <QAccessibleWidget>

class QComboBox;

class DropListAccessible : public QAccessibleWidget
{
public:
    explicit DropListAccessible(QComboBox* combo);

    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& action) override;

private:
    QComboBox* combo() const;
    QList<QObject*> parts() const; // its list, and its entry when it has one
};
