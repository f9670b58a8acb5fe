import QtQuick
import Brevalo
import QtQuick.Controls.Material
import QtQuick.Controls.impl

// The filled pill button of a form. Always enabled: the action decides whether a press does anything.
// Space, Enter and Return press it when it has the focus.
Button {
    id: button

    property color fillColor: Theme.accentColor
    property color textColor: Theme.primaryColor
    property int fontSize: Theme.subtitle2.size
    // An optional icon before the text, tinted like it.
    property url iconSource

    leftPadding: 30
    rightPadding: 30
    topPadding: 14
    bottomPadding: 14
    topInset: 0
    bottomInset: 0
    focusPolicy: Qt.StrongFocus
    Material.elevation: 0
    Accessible.name: button.text

    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()
    // A screen reader's "press" (where no keyboard or pointer reaches the window, as on a compositor that
    // lets no other program send input).
    Accessible.onPressAction: button.clicked()

    icon.source: button.iconSource
    icon.color: button.textColor
    icon.width: 20
    icon.height: 20

    contentItem: IconLabel {
        spacing: 8
        display: button.display
        icon: button.icon
        text: button.text
        color: button.textColor
        font.family: Theme.fontFamily
        font.pixelSize: button.fontSize
        font.weight: Font.DemiBold
    }

    background: Rectangle {
        implicitHeight: 48
        radius: height / 2
        color: button.fillColor

        // Pressed and focused states, drawn over the fill so that any fill colour works.
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Theme.stateLayerColor
            opacity: button.down ? 0.16 : button.visualFocus ? 0.12 : button.hovered ? 0.06 : 0
        }
        Rectangle {
            anchors.fill: parent
            anchors.margins: -3
            radius: height / 2
            color: "transparent"
            border.width: 2
            border.color: button.fillColor
            visible: button.visualFocus
        }
    }
}
