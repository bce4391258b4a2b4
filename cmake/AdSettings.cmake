# Advertising and attribution settings of the build: the mediation SDK key, the three ad unit ids
# and the attribution app token. They are cache variables, so a release build sets its own with
# -D...; they reach the code only through a generated header that AdSettings.cpp alone includes.
set(TIPTOE_AD_SDK_KEY "xPivAfv7_TQsyTe7JbGr9_Pa-oGdU6aT_ABn2jK5yG-G79uBOBOO7_Itn4c7Uz0Tdyg6deCoOZdrmPnyT98d20"
    CACHE STRING "Ad mediation SDK key (86 characters, URL-safe Base64)")
set(TIPTOE_INTERSTITIAL_AD_UNIT_ID "55d45a69ce3ef9f6" CACHE STRING "Interstitial ad unit id (16 lowercase hex digits)")
set(TIPTOE_REWARDED_AD_UNIT_ID "a4df3c499bac61c6" CACHE STRING "Rewarded ad unit id (16 lowercase hex digits)")
set(TIPTOE_BANNER_AD_UNIT_ID "61a9927c530b469a" CACHE STRING "Banner ad unit id (16 lowercase hex digits)")
set(TIPTOE_ATTRIBUTION_APP_TOKEN "pd3o9lyb6ncs" CACHE STRING "Attribution app token (12 lowercase letters and digits)")

function(tiptoe_check_setting name pattern what)
  if(NOT "${${name}}" MATCHES "${pattern}")
    message(FATAL_ERROR "${name} must be ${what}")
  endif()
endfunction()
tiptoe_check_setting(TIPTOE_AD_SDK_KEY "^[A-Za-z0-9_-]+$" "86 characters of URL-safe Base64")
string(LENGTH "${TIPTOE_AD_SDK_KEY}" _tiptoe_key_length)
if(NOT _tiptoe_key_length EQUAL 86)
  message(FATAL_ERROR "TIPTOE_AD_SDK_KEY must be 86 characters of URL-safe Base64")
endif()
foreach(unit INTERSTITIAL REWARDED BANNER)
  tiptoe_check_setting(TIPTOE_${unit}_AD_UNIT_ID "^[0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f]$"
                       "16 lowercase hexadecimal digits")
endforeach()
tiptoe_check_setting(TIPTOE_ATTRIBUTION_APP_TOKEN "^[a-z0-9][a-z0-9][a-z0-9][a-z0-9][a-z0-9][a-z0-9][a-z0-9][a-z0-9][a-z0-9][a-z0-9][a-z0-9][a-z0-9]$"
                     "12 lowercase letters and digits")

configure_file(${CMAKE_SOURCE_DIR}/cmake/AdSettingsValues.h.in ${CMAKE_BINARY_DIR}/generated/AdSettingsValues.h @ONLY)
set_property(SOURCE ${CMAKE_SOURCE_DIR}/game/services/AdSettings.cpp APPEND PROPERTY
             INCLUDE_DIRECTORIES ${CMAKE_BINARY_DIR}/generated)
