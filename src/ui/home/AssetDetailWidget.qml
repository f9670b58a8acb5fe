import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Brevalo

// The selected asset and its latest capture: where captures go, the picture as the signage screen gets
// it, when it was taken and how its upload went, and the asset's period and resolution.
ScrollView {
    id: widget

    required property HomeBloc model

    contentWidth: availableWidth
    clip: true

    ColumnLayout {
        width: widget.availableWidth
        spacing: 12

        Label {
            objectName: "capturingText"
            Layout.fillWidth: true
            Layout.topMargin: 16
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            text: widget.model.capturingText
            maximumLineCount: 2
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            color: Theme.subtitle1.color
            font.family: Theme.fontFamily
            font.pixelSize: Theme.subtitle1.size
            font.weight: Theme.subtitle1.weight
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: Theme.dividerColor
        }

        // Decoded off the UI thread at the size it is shown, and never kept in the image cache: a new
        // capture replaces the old one instead of piling up beside it. Nothing is decoded for a window
        // that is not on screen: in a window never shown (started in the background) the layout never
        // settles the size, and the image was loaded again and again, a core busy all day.
        Image {
            objectName: "preview"
            Layout.fillWidth: true
            Layout.preferredHeight: 370
            visible: widget.model.hasPreview
            source: widget.Window.visibility !== Window.Hidden ? widget.model.previewSource : ""
            asynchronous: true
            cache: false
            fillMode: Image.PreserveAspectFit
            sourceSize.width: width
            sourceSize.height: 370
            Accessible.role: Accessible.Graphic
            Accessible.name: widget.model.capturedText + widget.model.statusText
        }

        Row {
            Layout.alignment: Qt.AlignHCenter
            visible: widget.model.statusShown

            Label {
                objectName: "capturedText"
                text: widget.model.capturedText
                color: Theme.body1.color
                font.family: Theme.fontFamily
                font.pixelSize: Theme.body1.size
            }

            Label {
                objectName: "statusText"
                text: widget.model.statusText
                color: widget.model.statusColor
                font.family: Theme.fontFamily
                font.pixelSize: Theme.body1.size
                font.weight: Font.Medium
            }
        }

        Label {
            objectName: "displayNote"
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            visible: text !== ""
            text: widget.model.displayNote
            color: Theme.dangerColor
            font.family: Theme.fontFamily
            font.pixelSize: Theme.caption.size
        }

        Label {
            objectName: "settingsUnsavedText"
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            visible: text !== ""
            text: widget.model.settingsUnsavedText
            color: Theme.dangerColor
            font.family: Theme.fontFamily
            font.pixelSize: Theme.caption.size
        }

        Label {
            objectName: "assetInfoText"
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.bottomMargin: 16
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            visible: widget.model.hasPreview
            text: widget.model.assetInfoText
            color: Theme.caption.color
            font.family: Theme.fontFamily
            font.pixelSize: Theme.caption.size
        }
    }
}
