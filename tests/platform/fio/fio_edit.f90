! Editing oracle: reads cases from standard input and writes each one with
! gfortran's own formatted or list-directed output.
!
! A case line is   KIND|FORMAT|TOKENS
!   KIND   R4 R8 (tokens are hexadecimal bit patterns), I4 I8 (decimal
!          integers), CH (texts without blanks), L4 (T or F)
!   FORMAT a format such as (1X,5G13.5), or * for list-directed output
! The output of every case is preceded by a line "@@ n" (n counts cases).
! A line FIXED writes the mixed-type records of subroutine fixed.
program fio_edit
  implicit none
  character(len=4000) :: line
  character(len=400) :: fmt
  character(len=40) :: tok(100)
  character(len=2) :: kind
  integer :: ios, p1, p2, n, i, ncase
  real(4) :: r4(100)
  real(8) :: r8(100)
  integer(4) :: i4(100)
  integer(8) :: i8(100), b8
  logical :: lg(100)

  ncase = 0
  do
    read (*, '(A)', iostat=ios) line
    if (ios /= 0) exit
    if (len_trim(line) == 0) cycle
    ncase = ncase + 1
    write (*, '(A,I0)') '@@ ', ncase
    if (line(1:5) == 'FIXED') then
      call fixed()
      cycle
    end if
    kind = line(1:2)
    p1 = index(line, '|')
    p2 = index(line(p1+1:), '|') + p1
    fmt = line(p1+1:p2-1)
    call split(line(p2+1:), tok, n)
    select case (kind)
    case ('R4')
      do i = 1, n
        read (tok(i), '(Z16)') b8
        r4(i) = transfer(int(b8, 4), 1.0_4)
      end do
      if (fmt == '*') then
        write (*, *) r4(1:n)
      else
        write (*, fmt) r4(1:n)
      end if
    case ('R8')
      do i = 1, n
        read (tok(i), '(Z16)') b8
        r8(i) = transfer(b8, 1.0_8)
      end do
      if (fmt == '*') then
        write (*, *) r8(1:n)
      else
        write (*, fmt) r8(1:n)
      end if
    case ('I4')
      do i = 1, n
        read (tok(i), *) i4(i)
      end do
      if (fmt == '*') then
        write (*, *) i4(1:n)
      else
        write (*, fmt) i4(1:n)
      end if
    case ('I8')
      do i = 1, n
        read (tok(i), *) i8(i)
      end do
      if (fmt == '*') then
        write (*, *) i8(1:n)
      else
        write (*, fmt) i8(1:n)
      end if
    case ('CH')
      if (fmt == '*') then
        write (*, *) (tok(i)(1:len_trim(tok(i))), i = 1, n)
      else
        write (*, fmt) (tok(i)(1:len_trim(tok(i))), i = 1, n)
      end if
    case ('L4')
      do i = 1, n
        lg(i) = tok(i)(1:1) == 'T'
      end do
      if (fmt == '*') then
        write (*, *) lg(1:n)
      else
        write (*, fmt) lg(1:n)
      end if
    end select
  end do

contains

  subroutine split(s, t, n)
    character(len=*), intent(in) :: s
    character(len=*), intent(out) :: t(:)
    integer, intent(out) :: n
    integer :: i, b
    n = 0
    i = 1
    do while (i <= len_trim(s))
      if (s(i:i) == ' ') then
        i = i + 1
        cycle
      end if
      b = i
      do while (i <= len(s))
        if (s(i:i) == ' ') exit
        i = i + 1
      end do
      n = n + 1
      t(n) = s(b:i-1)
    end do
  end subroutine split

  ! Records mixing types; the C++ test writes the same values.
  subroutine fixed()
    write (*, '(A,I3)') 'Line', 7
    write (*, '(A,I3)') 'a', 1, 'bb', 22, 'ccc', 333
    write (*, '(F8.2,F8.2,I5,4E14.5)') 1.5, -2.25, 42, 1.0e-3, -7.5e12, 0.0, 3.0
    write (*, '(I5,2X,A)') 12, 'TEXT'
    write (*, '(I5,9G13.5)') 3, 1.0, 2.0, -3.5, 100000.0, 0.01, 0.1, 99999.0, 1.0e-20, -0.5
    write (*, '(1X,A,F8.3,A)') 'X=', 3.25, ' m'
    write (*, '(2(I3,1X),A)') 1, 2, 'z', 3, 4
    write (*, '(3I4)') 1, 2
    write (*, '(I3,:,A)') 1
    write (*, '(I3,A)') 1
    write (*, '(''Header'',I4/''Next'',F6.1)') 5, 2.5
    write (*, '(I4,T10,A,TL3,A,TR2,I2)') 1, 'abcdef', 'XY', 9
    write (*, '(I4,5X)') 77
    write (*, '(SP,I4,F6.1,SS,I4)') 5, 1.5, 6
    write (*, '(1P,E13.5,0P,E13.5)') 12345.678, 12345.678
    write (*, '(G12.5E3,E12.4E3,D13.5)') 1.0e30, 2.5e-30, 12.5d0
    write (*, *) 'abc', 'def', 1, 'x', .true., 2.5, 2.5d0, 7_8
    write (*, *) 1.0, 'a', 'b', -3
    write (*, *)
  end subroutine fixed

end program fio_edit
