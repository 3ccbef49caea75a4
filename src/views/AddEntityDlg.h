// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <string>
#include <utility>
#include <vector>

class CDocHost;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;

// Asks for the classname, netname and origin of a new entity, offering the
// classes of the definitions in force (with their descriptions, point and
// solid classes apart) and the classnames of the games checked on the
// right.
class CAddEntityDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kMaxTextLength = 256;
    // The columns of the classname list.
    enum : int
    {
        COLUMN_CLASS = 0,
        COLUMN_DESCRIPTION = 1,
    };

    // The check boxes start from the current map type, or from the
    // definition files when some are in force.
    explicit CAddEntityDlg(QWidget* pParent = nullptr);

    // Before the dialog is shown: the classname it starts with.
    void SetClassname(const std::string& strClassname) { m_strClassname = strClassname; }
    // Before the dialog is shown: where a new point entity stands unless
    // the user says otherwise (the selected entity's origin).
    void SetOrigin(const std::string& strOrigin) { m_strOrigin = strOrigin; }
    // After OK.
    const std::string& GetClassname() const { return m_strClassname; }
    const std::string& GetNetname() const { return m_strNetname; }
    // The origin to write: none for a solid class.
    std::string GetOrigin() const;
    // The keys with a default of the class in force, in its order, when
    // the user asked for them; never classname, netname or origin, which
    // the dialog's own boxes give.
    std::vector<std::pair<std::string, std::string>> GetDefaultFields() const;
    // Where a refused text is reported; without one a message box opens here.
    void SetHost(CDocHost* pHost) { m_pHost = pHost; }

    // The dialog data: texts and the "Show Entities From" boxes.
    std::string m_strClassname;
    std::string m_strNetname;
    std::string m_strOrigin;
    bool m_bSetDefaults = false;
    bool m_bDefinitions = false;
    bool m_bQuake = false;
    bool m_bTeamFortress = false;
    bool m_bQuakeII = false;
    bool m_bTeamFortressII = false;

    QComboBox* GetClassnameBox() const { return m_pClassname; }
    QLineEdit* GetNetnameEdit() const { return m_pNetname; }
    QLineEdit* GetOriginEdit() const { return m_pOrigin; }
    QCheckBox* GetSetDefaultsBox() const { return m_pSetDefaults; }
    QLabel* GetDescriptionLabel() const { return m_pDescription; }
    QPushButton* GetOkButton() const { return m_pOk; }
    QCheckBox* GetDefinitionsBox() const { return m_pDefinitions; }
    QCheckBox* GetQuakeBox() const { return m_pQuake; }
    QCheckBox* GetTeamFortressBox() const { return m_pTeamFortress; }
    QCheckBox* GetQuakeIIBox() const { return m_pQuakeII; }
    QCheckBox* GetTeamFortressIIBox() const { return m_pTeamFortressII; }

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent* pEvent) override;

private:
    void OnGameClicked();
    void OnClassnameChanged(const QString& strText);
    void RebuildList();
    void LoadControls();
    void ReadControls();
    // The description, origin box and defaults box follow the class typed or chosen.
    void ShowClass(const QString& strText);
    bool Refuse(QWidget* pControl, const char* pszMessage);

    CDocHost* m_pHost = nullptr;
    QComboBox* m_pClassname = nullptr;
    QStandardItemModel* m_pClasses = nullptr;
    QLabel* m_pDescription = nullptr;
    QLineEdit* m_pNetname = nullptr;
    QLineEdit* m_pOrigin = nullptr;
    QCheckBox* m_pSetDefaults = nullptr;
    QPushButton* m_pOk = nullptr;
    QPushButton* m_pCancel = nullptr;
    QCheckBox* m_pDefinitions = nullptr;
    QCheckBox* m_pQuake = nullptr;
    QCheckBox* m_pTeamFortress = nullptr;
    QCheckBox* m_pQuakeII = nullptr;
    QCheckBox* m_pTeamFortressII = nullptr;
    bool m_bLoaded = false;
};
