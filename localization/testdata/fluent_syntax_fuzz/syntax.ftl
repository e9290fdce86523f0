# A comment
-brand = Morvalet
    .gender = neuter
welcome = Welcome to { -brand }, { $user }!
    .title = { -brand.gender ->
        [neuter] It
       *[other] They
    }
count = { NUMBER($n) ->
        [0] none
        [one] { $n } thing
       *[other] { $n } things
    }
quoted = { "literal {" } and { 3.25 } and { welcome.title }
multi =
    first line
    second line
