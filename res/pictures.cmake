# The program's built-in pictures and its icon, as resource entries for
#   include(${PROJECT_SOURCE_DIR}/res/pictures.cmake)
#   qm_embed_resources(TARGET quillmere ENTRIES ${QM_PICTURE_RESOURCES})
# The files are drawn by make_pictures.py beside this file. JPEG_2X to
# JPEG_4X: the same pictures two to four times as large, for a screen drawn
# at a device scale (platform/resources/resources.h).
set(QM_PICTURE_RESOURCES
  "JPEG 146 ${CMAKE_CURRENT_LIST_DIR}/image1.jpg"
  "JPEG 147 ${CMAKE_CURRENT_LIST_DIR}/image2.jpg"
  "JPEG 148 ${CMAKE_CURRENT_LIST_DIR}/image3.jpg"
  "JPEG 149 ${CMAKE_CURRENT_LIST_DIR}/image4.jpg"
  "JPEG 150 ${CMAKE_CURRENT_LIST_DIR}/image5.jpg"
  "JPEG 151 ${CMAKE_CURRENT_LIST_DIR}/about.jpg"
  "JPEG_2X 146 ${CMAKE_CURRENT_LIST_DIR}/image1_2x.jpg"
  "JPEG_2X 147 ${CMAKE_CURRENT_LIST_DIR}/image2_2x.jpg"
  "JPEG_2X 148 ${CMAKE_CURRENT_LIST_DIR}/image3_2x.jpg"
  "JPEG_2X 149 ${CMAKE_CURRENT_LIST_DIR}/image4_2x.jpg"
  "JPEG_2X 150 ${CMAKE_CURRENT_LIST_DIR}/image5_2x.jpg"
  "JPEG_2X 151 ${CMAKE_CURRENT_LIST_DIR}/about_2x.jpg"
  "JPEG_3X 146 ${CMAKE_CURRENT_LIST_DIR}/image1_3x.jpg"
  "JPEG_3X 147 ${CMAKE_CURRENT_LIST_DIR}/image2_3x.jpg"
  "JPEG_3X 148 ${CMAKE_CURRENT_LIST_DIR}/image3_3x.jpg"
  "JPEG_3X 149 ${CMAKE_CURRENT_LIST_DIR}/image4_3x.jpg"
  "JPEG_3X 150 ${CMAKE_CURRENT_LIST_DIR}/image5_3x.jpg"
  "JPEG_3X 151 ${CMAKE_CURRENT_LIST_DIR}/about_3x.jpg"
  "JPEG_4X 146 ${CMAKE_CURRENT_LIST_DIR}/image1_4x.jpg"
  "JPEG_4X 147 ${CMAKE_CURRENT_LIST_DIR}/image2_4x.jpg"
  "JPEG_4X 148 ${CMAKE_CURRENT_LIST_DIR}/image3_4x.jpg"
  "JPEG_4X 149 ${CMAKE_CURRENT_LIST_DIR}/image4_4x.jpg"
  "JPEG_4X 150 ${CMAKE_CURRENT_LIST_DIR}/image5_4x.jpg"
  "JPEG_4X 151 ${CMAKE_CURRENT_LIST_DIR}/about_4x.jpg"
  "RT_GROUP_ICON 128 ${CMAKE_CURRENT_LIST_DIR}/quillmere.ico")
