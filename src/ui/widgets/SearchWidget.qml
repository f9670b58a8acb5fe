import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import Brevalo

// A one-line search field with a magnifier in front. `edited` carries every change the person makes;
// the owner keeps the text and hands it back through `text`.
TextField {
    id: field

    signal edited(string text)

    leftPadding: 44
    placeholderText: Texts.search
    selectByMouse: true
    inputMethodHints: Qt.ImhNoPredictiveText
    font.family: Theme.fontFamily
    font.pixelSize: Theme.body1.size
    Material.accent: Theme.accentColor
    Accessible.name: Texts.search
    onTextEdited: field.edited(field.text)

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
        source: "qrc:/assets/graphics/icons/search.png"
        color: field.activeFocus ? Theme.accentColor : Theme.hintColor
    }
}
