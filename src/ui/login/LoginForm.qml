import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Brevalo

// The sign-in card's three rows: user name, password, and the sign-in button. It checks nothing
// itself: the error texts come from the state holder, and only after a field's first change.
ColumnLayout {
    id: form

    required property LoginBloc model

    spacing: 4

    Label {
        text: Texts.emailOrUsername
        color: Theme.hintColor
        font.family: Theme.fontFamily
        font.pixelSize: Theme.body2.size
        font.weight: Font.Medium
    }

    TextField {
        id: emailField

        objectName: "emailField"
        Layout.fillWidth: true
        leftPadding: 44
        placeholderText: Texts.emailHint
        inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
        selectByMouse: true
        font.family: Theme.fontFamily
        font.pixelSize: Theme.body1.size
        Material.accent: Theme.accentColor
        Accessible.name: Texts.emailOrUsername
        onTextChanged: form.model.emailChanged(text)
        // The keyboard's "next": on to the password, never a submit.
        Keys.onReturnPressed: passwordField.forceActiveFocus()
        Keys.onEnterPressed: passwordField.forceActiveFocus()

        IconImage {
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            // Level with the text, which Material sets above the field's middle.
            anchors.verticalCenterOffset: (parent.topPadding - parent.bottomPadding) / 2
            width: 24
            height: 24
            sourceSize.width: 24
            sourceSize.height: 24
            source: "qrc:/assets/graphics/icons/alternate_email.png"
            color: emailField.activeFocus ? Theme.accentColor : Theme.hintColor
        }
    }

    Label {
        objectName: "emailError"
        Layout.fillWidth: true
        Layout.preferredHeight: 18
        text: form.model.emailErrorText
        color: Theme.errorColor
        font.family: Theme.fontFamily
        font.pixelSize: Theme.caption.size
        elide: Text.ElideRight
    }

    Label {
        Layout.topMargin: 4
        text: Texts.password
        color: Theme.hintColor
        font.family: Theme.fontFamily
        font.pixelSize: Theme.body2.size
        font.weight: Font.Medium
    }

    // The eye sits beside the field, not in it: the field shows assistive technologies no children and
    // no text.
    Item {
        Layout.fillWidth: true
        implicitHeight: passwordField.implicitHeight

        TextField {
            id: passwordField

            objectName: "passwordField"
            readonly property bool holdsSecret: true

            anchors.left: parent.left
            anchors.right: parent.right
            leftPadding: 44
            rightPadding: 48
            placeholderText: Texts.passwordHint
            echoMode: form.model.showPassword ? TextInput.Normal : TextInput.Password
            inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
            selectByMouse: true
            font.family: Theme.fontFamily
            font.pixelSize: Theme.body1.size
            Material.accent: Theme.accentColor
            Accessible.name: Texts.password
            // holdsSecret: shown or not, the text stays out of the accessibility tree, which reports the
            // field as a password edit.
            onTextChanged: form.model.passwordChanged(text)

            IconImage {
                anchors.left: parent.left
                anchors.leftMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                // Level with the text, which Material sets above the field's middle.
                anchors.verticalCenterOffset: (parent.topPadding - parent.bottomPadding) / 2
                width: 24
                height: 24
                sourceSize.width: 24
                sourceSize.height: 24
                source: "qrc:/assets/graphics/icons/lock.png"
                color: passwordField.activeFocus ? Theme.accentColor : Theme.hintColor
            }
        }

        ToolButton {
            objectName: "showPasswordButton"
            anchors.right: passwordField.right
            anchors.verticalCenter: passwordField.verticalCenter
            anchors.verticalCenterOffset: (passwordField.topPadding - passwordField.bottomPadding) / 2
            width: 44
            height: 44
            focusPolicy: Qt.StrongFocus
            icon.source: form.model.showPassword ? "qrc:/assets/graphics/icons/visibility_off.png"
                                                 : "qrc:/assets/graphics/icons/visibility.png"
            icon.color: Theme.hintColor
            icon.width: 22
            icon.height: 22
            Accessible.name: form.model.passwordToggleText
            onClicked: form.model.togglePasswordVisibility()
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
        }
    }

    Label {
        objectName: "passwordError"
        Layout.fillWidth: true
        Layout.preferredHeight: 18
        text: form.model.passwordErrorText
        color: Theme.errorColor
        font.family: Theme.fontFamily
        font.pixelSize: Theme.caption.size
        elide: Text.ElideRight
    }

    BlockButtonWidget {
        objectName: "loginButton"
        Layout.fillWidth: true
        Layout.topMargin: 12
        text: Texts.login
        fillColor: Theme.accentColor
        textColor: Theme.primaryColor
        onClicked: form.model.submitLogin()
    }
}
